// The reef's walls and the coral growths they share with the plant props.
#include <gtest/gtest.h>

#include "tests/art/reef/reef_scene.h"

namespace {

using art::ReefArt;
using reef_test::countColour;
using reef_test::reefMap;
using reef_test::Scene;

constexpr Color kMoray = 0xFF3A7A6Eu;
const Color kFootLine = withAlpha(0xFF000000u, 0.35f);

Capture drawWall(Scene& s, int32_t col, int32_t row, float clock = 0.0f) {
    return capture(s.world, [&] { s.art.drawWall(s.view(clock), col, row); });
}

TEST(ReefWalls, OpenGroundBelowCutsTheTopToTwentyFiveAndShowsTheFrontFace) {
    struct Case {
        char below;  // the cell under the wall at (1, 1); '!' puts the wall on the map's bottom row
        float top;
    };
    const Case cases[] = {{'.', 25.0f}, {'~', 25.0f}, {'o', 25.0f}, {'#', 40.0f}, {' ', 40.0f}, {'!', 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        std::vector<std::string> rows = {"...", ".#.", std::string(".") + c.below + "."};
        if (c.below == '!') rows.pop_back();
        Scene s(reefMap(rows));
        EXPECT_EQ(ReefArt::wallTopHeight(s.map, 1, 1), c.top);
        const Capture cap = drawWall(s, 1, 1);
        EXPECT_TRUE(cap.allFinite());
        // The front face ends in a dark foot line along the cell's bottom.
        EXPECT_EQ(countColour(cap, kFootLine), c.top == 25.0f ? 6 : 0);
        if (c.top == 25.0f) {
            for (const Vertex2D& v : cap.vertices)
                if (Capture::colour(v) == kFootLine) {
                    EXPECT_GE(v.y, 40.0f + 38.5f - 1e-3f);
                    EXPECT_LE(v.y, 80.0f + 1e-3f);
                }
        }
    }
}

TEST(ReefWalls, OnlyOpenGroundInsideTheMapEarnsARim) {
    // The same wall cell and seed: void, walls and the map's outside all close a side alike.
    Scene walled(reefMap({"###", "###", "###"}));
    Scene sea(reefMap({"   ", " # ", "   "}));
    const Capture a = drawWall(walled, 1, 1);
    const Capture b = drawWall(sea, 1, 1);
    EXPECT_TRUE(a.sameAs(b));
    Scene corner(reefMap({"# ", "  "}));
    Scene cornerWalled(reefMap({"##", "##"}));
    EXPECT_TRUE(drawWall(corner, 0, 0).sameAs(drawWall(cornerWalled, 0, 0)));
    // Open ground on any side adds its rim.
    for (const auto& rows : {std::vector<std::string>{"#.#", "###", "###"}, {"###", ".##", "###"}, {"###", "##.", "###"}}) {
        Scene open(reefMap(rows));
        EXPECT_GT(drawWall(open, 1, 1).count(), a.count()) << rows[0] << rows[1];
    }
}

TEST(ReefWalls, AMorayPeersOutOfOneFrontFaceInNineteen) {
    // Walls along one row above open floor; their hashes decide.
    TileMap map = reefMap({std::string(200, '#'), std::string(200, '.')}, 0xC0FFEEu);
    Scene s(map);
    int32_t morays = 0;
    for (int32_t col = 0; col < 200; ++col) {
        const uint32_t h = art::reef::cellHash(col, 0, s.map.seed, 0x77u);
        const bool moray = countColour(drawWall(s, col, 0, 1.0f), kMoray) > 0;
        EXPECT_EQ(moray, h % 19u == 0u) << col;
        morays += moray ? 1 : 0;
    }
    EXPECT_GT(morays, 0);
    // A wall whose top has no front face never shows one.
    Scene closed(reefMap({std::string(200, '#'), std::string(200, '#')}, 0xC0FFEEu));
    for (int32_t col = 0; col < 200; ++col) EXPECT_EQ(countColour(drawWall(closed, col, 0, 1.0f), kMoray), 0) << col;
}

TEST(ReefCorals, FeatureKindsZeroToEightGrowAndOthersAreBareRock) {
    Scene s(reefMap({"#"}));
    for (int32_t kind = -1; kind <= 11; ++kind) {
        const Capture c = capture(s.world, [&] {
            ReefArt::drawReefFeature(s.view(1.0f), 0, 0, 0x12345678u, kind, Vec2{20.0f, 15.0f}, 1.0f, 40.0f);
        });
        EXPECT_EQ(c.count() > 0, kind >= 0 && kind <= 8) << kind;
        EXPECT_TRUE(c.allFinite()) << kind;
    }
}

TEST(ReefCorals, ASeaFanStandsOnTheWallTopsLowerEdgeWhateverItsY) {
    Scene s(reefMap({"#", "#"}));
    auto fan = [&](float y, float top) {
        return capture(s.world, [&] { ReefArt::drawReefFeature(s.view(2.0f), 0, 1, 0xABCDEF01u, 2, Vec2{20.0f, y}, 1.0f, top); });
    };
    EXPECT_TRUE(fan(45.0f, 40.0f).sameAs(fan(70.0f, 40.0f)));
    // Its foot, the last circle's centre, lies 5 units above the top's lower edge.
    for (const float top : {25.0f, 40.0f}) {
        const Capture c = fan(50.0f, top);
        const Vertex2D& hub = c.vertices[c.vertices.size() - 3];
        EXPECT_FLOAT_EQ(hub.x, 20.0f);
        EXPECT_FLOAT_EQ(hub.y, 40.0f + top - 5.0f) << top;
    }
}

TEST(ReefCorals, LargeAnemonesGrowSixteenThickerTentacles) {
    WorldView world;
    const Color c = 0xFF4ABED8u;
    const Color tips = lerpColor(c, 0xFFFFFFFFu, 0.45f);
    struct Case {
        float size;
        int32_t tentacles;
        int32_t tipSegments;
    };
    // Tip radius 1.7 or 1.3: ten segments either way.
    const Case cases[] = {{15.0f, 16, 10}, {12.5f, 16, 10}, {12.0f, 11, 10}, {5.5f, 11, 10}};
    for (const Case& k : cases) {
        const Capture cap = capture(world, [&] { ReefArt::drawAnemone(Vec2{50.0f, 50.0f}, k.size, c, 1.0f, 77u, false); });
        EXPECT_EQ(countColour(cap, tips), 3 * k.tipSegments * k.tentacles) << k.size;
    }
    // With its fish, the clownfish and its two white bands join it.
    const Capture withFish = capture(world, [&] { ReefArt::drawAnemone(Vec2{50.0f, 50.0f}, 15.0f, c, 1.0f, 77u, true); });
    EXPECT_GT(countColour(withFish, 0xFF2A7AF0u), 0);
    EXPECT_EQ(countColour(withFish, 0xFFE8F0F4u), 12);
}

}  // namespace
