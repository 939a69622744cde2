// The jungle's tiles: floor detail and sunlight, the edges of pits and swamps, and the cliff face
// of walls above open ground.
#include <gtest/gtest.h>

#include "tests/art/jungle/jungle_scene.h"

using namespace jungle_test;

TEST(JungleFloor, APropTakesTheGroundDetailAndNothingElse) {
    Scene scene(filledMap(24, 24, '.', 4242));
    scene.map.addProp(0, 0, 0);  // a prop elsewhere, so the prop list is not empty
    JungleArt art;
    int32_t detailed = 0;
    for (int32_t row = 1; row < 23; ++row) {
        for (int32_t col = 1; col < 23; ++col) {
            const Drawn bare = record(scene, [&] { art.drawFloor(scene.view, col, row); });
            const size_t cell = static_cast<size_t>(scene.map.cellIndex(col, row));
            scene.map.propGrid[cell] = 0;
            const Drawn held = record(scene, [&] { art.drawFloor(scene.view, col, row); });
            scene.map.propGrid[cell] = kNoProp;
            ASSERT_LE(held.vertices.size(), bare.vertices.size());
            // Litter and roots before the detail and the wall shadows after it stay, and so do
            // the sunlight glows.
            size_t prefix = 0;
            const auto same = [](const Vertex2D& a, const Vertex2D& b) {
                return a.x == b.x && a.y == b.y && Drawn::colour(a) == Drawn::colour(b);
            };
            while (prefix < held.vertices.size() && same(held.vertices[prefix], bare.vertices[prefix])) ++prefix;
            const size_t cut = bare.vertices.size() - held.vertices.size();
            for (size_t i = prefix; i < held.vertices.size(); ++i)
                ASSERT_TRUE(same(held.vertices[i], bare.vertices[i + cut])) << col << ", " << row;
            EXPECT_EQ(held.glowsOf(0xFFB5EFFFu), bare.glowsOf(0xFFB5EFFFu));
            if (cut > 0) ++detailed;
        }
    }
    // Ferns, mushrooms, moss, stones, twigs, petals and berries on about a sixth of the cells.
    EXPECT_GT(detailed, 40);
}

TEST(JungleFloor, NoSunReachesARoomWhoseLightsAreOut) {
    Scene scene(filledMap(24, 24, '.', 777));
    testing_support::addSketchRoom(scene.map, 0, 0, 24, 24, RoomMain);
    JungleArt art;
    auto dapples = [&] {
        int32_t n = 0;
        for (int32_t row = 0; row < 24; ++row)
            for (int32_t col = 0; col < 24; ++col)
                n += record(scene, [&] { art.drawFloor(scene.view, col, row); }).glowsOf(0xFFB5EFFFu);
        return n;
    };
    EXPECT_GT(dapples(), 10);
    scene.map.rooms[0].dark = 1;
    EXPECT_EQ(dapples(), 0);
}

TEST(JunglePit, TheBackWallTopsAPitAndTheRimEndsIt) {
    constexpr Color kBackWall = 0xFF1E2F3Eu;
    constexpr Color kRim = 0xFF1C2C3Au;
    struct Case {
        const char* name;
        int32_t col, row;
        bool backWall, rim;
    };
    // A pit two cells tall, and a lone pit on the map's top edge, which reads the outside as void.
    const Case cases[] = {{"upper", 1, 1, true, false}, {"lower", 1, 2, false, true}, {"on the edge", 3, 0, true, true}};
    Scene scene(sketch({
        "...o.",
        ".o...",
        ".o...",
        ".....",
    }));
    JungleArt art;
    for (const Case& c : cases) {
        const Drawn d = record(scene, [&] { art.drawPit(scene.view, c.col, c.row); });
        EXPECT_EQ(d.has(kBackWall), c.backWall) << c.name;
        EXPECT_EQ(d.has(kRim), c.rim) << c.name;
    }
}

TEST(JungleSwamp, BanksOnlyAgainstTheShoreAndDeepWaterAwayFromIt) {
    constexpr Color kBank = 0xFF1E2E3Au;
    constexpr Color kShore = 0xFF36544Eu;
    constexpr Color kDeep = 0xFF3E4A28u;
    Scene scene(sketch({
        ".....",
        ".~~~.",
        ".~~~.",
        ".~~~.",
        ".....",
    }));
    JungleArt art;
    const Drawn middle = record(scene, [&] { art.drawSlowGround(scene.view, 2, 2); });
    EXPECT_FALSE(middle.has(kBank));
    ASSERT_GE(middle.vertices.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Drawn::colour(middle.vertices[i]), kDeep) << i;

    const Drawn corner = record(scene, [&] { art.drawSlowGround(scene.view, 1, 1); });
    EXPECT_TRUE(corner.has(kBank));
    // The first triangle's first corner is the cell's top-left, on the shore; its third the
    // bottom-right, shared with three more swamp cells.
    EXPECT_EQ(Drawn::colour(corner.vertices[0]), kShore);
    EXPECT_EQ(Drawn::colour(corner.vertices[2]), kDeep);
}

TEST(JungleWall, ACliffFaceStandsOverOpenGroundAndBouldersOnlyInFullFoliage) {
    constexpr Color kFace = 0xFF0A130Bu;
    const Color boulderShadow = withAlpha(kBlack, 0.4f);
    // A wall cell of this seed whose accent is a boulder.
    const uint32_t seed = 31337;
    int32_t col = 0;
    while (((hash3(col, 1, static_cast<int32_t>(seed ^ 0x3A11u)) >> 16) % 12u) >= 2u) ++col;
    struct Case {
        char below;
        bool face;
    };
    const Case cases[] = {{'.', true}, {'o', true}, {'~', true}, {'#', false}, {' ', false}};
    for (const Case& c : cases) {
        std::string rows[3] = {std::string(static_cast<size_t>(col + 2), '.'), std::string(static_cast<size_t>(col + 2), '.'),
                               std::string(static_cast<size_t>(col + 2), c.below)};
        rows[1][static_cast<size_t>(col)] = '#';
        Scene scene(sketch({rows[0], rows[1], rows[2]}, seed));
        JungleArt art;
        const Drawn d = record(scene, [&] { art.drawWall(scene.view, col, 1); });
        EXPECT_EQ(d.has(kFace), c.face) << "below '" << c.below << "'";
        EXPECT_EQ(d.has(boulderShadow), !c.face) << "below '" << c.below << "'";
        if (c.face) {
            // The face fills the lower 17 units; the stone blocks reach 2 units into the cell below.
            EXPECT_EQ(d.lowest(kFace), 80.0f);
            EXPECT_GE(d.lowest(earthTone(hash3(col, 1, static_cast<int32_t>(seed ^ 0x3A11u)) >> 2)), 82.0f);
        }
    }
}
