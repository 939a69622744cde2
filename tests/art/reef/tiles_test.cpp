// The reef's ground tiles: room tints, the floor decoration chooser, slow ground, trenches and the
// open sea, read back from the vertices by the colours only one part of the drawing uses.
#include <gtest/gtest.h>

#include <functional>

#include "tests/art/reef/reef_scene.h"

namespace {

using art::ReefArt;
using reef_test::countColour;
using reef_test::countRgb;
using reef_test::reefMap;
using reef_test::Scene;
using testing_support::addSketchRoom;

constexpr Color kTrenchDark = 0xFF110801u;
constexpr Color kTrenchRock = 0xFF644E50u;
constexpr Color kCliff = 0xFF34242Au;
constexpr Color kSeaShade = 0xFF3A2806u;

// The first level seed from start up whose hash of the cell with the salt satisfies the test:
// variations are picked by seed, so a fixture keeps its shape.
uint32_t seedWhere(int32_t col, int32_t row, uint32_t salt, const std::function<bool(uint32_t)>& wanted, uint32_t start = 1) {
    for (uint32_t seed = start; seed < start + 200000; ++seed)
        if (wanted(art::reef::cellHash(col, row, seed, salt))) return seed;
    ADD_FAILURE() << "no seed found";
    return start;
}

TEST(ReefTiles, RoomTintsFollowTheRoomKindAndStyle) {
    TileMap map = reefMap({"......", "......"});
    struct Case {
        uint8_t kind;
        uint8_t style;
        Color tint;
    };
    const Case cases[] = {{RoomStart, 0, 0xFF627270u}, {RoomSide, 3, 0xFF4A6C7Au}, {RoomSecret, 1, 0xFF6A545Cu},
                          {RoomLast, 2, 0xFF505662u},  {RoomMain, 0, 0xFF5A7077u}, {RoomMain, 7, 0xFF586E7Au},
                          {RoomMain, 4, 0xFF546A73u},  {9, 3, 0xFF5A6C6Au}};
    for (const Case& c : cases) {
        const int32_t i = addSketchRoom(map, 0, 0, 1, 1, c.kind);
        map.rooms[static_cast<size_t>(i)].templateIndex = c.style;
    }
    Scene s(map);
    const ArtView v = s.view();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReefArt::roomTint(v, static_cast<int32_t>(i)), cases[i].tint) << i;
    EXPECT_EQ(ReefArt::roomTint(v, -1), 0xFF54666Au);  // a corridor
    EXPECT_EQ(ReefArt::roomTint(v, 99), 0xFF54666Au);  // no such room
}

TEST(ReefTiles, DecorationsOnAboutOneCellInEightAndGoldOnlyInSideRooms) {
    struct Case {
        const char* what;
        std::function<bool(uint32_t)> hash;
        uint8_t roomKind;  // 255: no room
        int32_t decor;
    };
    constexpr uint32_t kGold = 15;  // the chooser's last table entry
    const Case cases[] = {
        {"mod 100 = 11", [](uint32_t h) { return h % 100u == 11u && ((h >> 8) & 15u) == 2u; }, 255, 1},
        {"mod 100 = 12", [](uint32_t h) { return h % 100u == 12u; }, 255, -1},
        {"mod 100 = 0, burrow", [](uint32_t h) { return h % 100u == 0u && ((h >> 8) & 15u) == 10u; }, RoomMain, 6},
        {"gold in a side room", [](uint32_t h) { return h % 100u < 12u && ((h >> 8) & 15u) == kGold; }, RoomSide, 10},
        {"gold in a main room", [](uint32_t h) { return h % 100u < 12u && ((h >> 8) & 15u) == kGold; }, RoomMain, 3},
        {"gold in a corridor", [](uint32_t h) { return h % 100u < 12u && ((h >> 8) & 15u) == kGold; }, 255, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileMap map = reefMap({"...", "...", "..."}, seedWhere(1, 1, 0xDEC0u, c.hash));
        if (c.roomKind != 255) addSketchRoom(map, 0, 0, 3, 3, c.roomKind);
        Scene s(map);
        EXPECT_EQ(ReefArt::floorDecorAt(s.view(), 1, 1), c.decor);
        // A prop on the cell takes the decoration's place.
        s.map.addProp(1, 1, 0);
        EXPECT_EQ(ReefArt::floorDecorAt(s.view(), 1, 1), -1);
    }
}

TEST(ReefTiles, APropTakesTheFloorsDecorationAndGrassButNotItsSand) {
    // A cell with a decoration whose floor grows grass and is rippled.
    uint32_t seed = 1;
    for (;; ++seed) {
        const uint32_t h = art::reef::cellHash(1, 1, seed, 0xDEC0u);
        if (h % 100u < 12u && valueNoise(40.0f, 40.0f, 190.0f, seed ^ 0x6A11u) > 0.75f &&
            valueNoise(40.0f, 40.0f, 260.0f, seed ^ 0x21u) > 0.5f)
            break;
        ASSERT_LT(seed, 2000000u);
    }
    Scene bare(reefMap({"...", "...", "..."}, seed));
    Scene withProp(reefMap({"...", "...", "..."}, seed));
    withProp.map.addProp(1, 1, 0);
    const Capture a = capture(bare.world, [&] { bare.art.drawFloor(bare.view(1.0f), 1, 1); });
    const Capture b = capture(withProp.world, [&] { withProp.art.drawFloor(withProp.view(1.0f), 1, 1); });
    // The sand and the ripples (three of three segments, each a dark and a light line) stay.
    EXPECT_EQ(b.count(), 6 + 3 * 3 * 2 * 6);
    EXPECT_LT(b.count(), a.count());
    // The sand is the same: the first two triangles.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Capture::colour(a.vertices[i]), Capture::colour(b.vertices[i]));
}

TEST(ReefTiles, SlowGroundShadesEveryEdgeThatMeetsSomethingElse) {
    const Color edge = withAlpha(0xFF18241Au, 0.55f);
    struct Case {
        std::vector<std::string> rows;
        int32_t col, row;
        int32_t bands;
    };
    const Case cases[] = {
        {{"~"}, 0, 0, 4},                  // the map's outside counts as not slow ground
        {{"~~~", "~~~", "~~~"}, 1, 1, 0},
        {{"~~~", "~~~", "~~~"}, 0, 0, 2},
        {{"~~~", "~~.", "~~~"}, 1, 1, 1},
        {{"~#~", "o~ ", "~.~"}, 1, 1, 4},
    };
    for (const Case& c : cases) {
        Scene s(reefMap(c.rows));
        const Capture cap = capture(s.world, [&] { s.art.drawSlowGround(s.view(), c.col, c.row); });
        // Each band is a gradient rectangle: three of its six vertices carry the shade.
        EXPECT_EQ(countColour(cap, edge), 3 * c.bands) << c.rows[0];
    }
}

TEST(ReefTiles, PitDepthCountsTheUnbrokenRunOfPitsAbove) {
    const TileMap map = reefMap({
        "oo.",
        "oo.",
        "o..",
        "oo.",
        "oo.",
        "o..",
    });
    struct Case {
        int32_t col, row, depth;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 5, 3}, {1, 3, 0}, {1, 4, 1}, {2, 3, 0}, {-1, 3, 0}};
    for (const Case& c : cases) EXPECT_EQ(ReefArt::pitDepth(map, c.col, c.row), c.depth) << c.col << "," << c.row;
}

TEST(ReefTiles, TrenchesDarkenDownARunAndShowTheirWallsWhereTheyEnd) {
    const TileMap map = reefMap({
        "o...",
        ".o..",
        ".o.o",
        ".o..",
        "....",
    });
    Scene s(map);
    auto draw = [&](int32_t col, int32_t row) {
        return capture(s.world, [&] { s.art.drawPit(s.view(3.0f), col, row); });
    };
    // Two pits deep: flat dark water, no back wall.
    const Capture deep = draw(1, 3);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Capture::colour(deep.vertices[i]), kTrenchDark) << i;
    EXPECT_EQ(countColour(deep, kTrenchRock), 0);
    // The top of a run, and a pit in the map's top row: a back wall.
    EXPECT_GT(countColour(draw(1, 1), kTrenchRock), 0);
    EXPECT_GT(countColour(draw(0, 0), kTrenchRock), 0);
    EXPECT_EQ(countColour(draw(1, 2), kTrenchRock), 0);
    // A lone pit: both side walls, the back wall, the near lip and both side lips.
    const Capture lone = draw(3, 2);
    const Color rim = scaleColor(ReefArt::roomTint(s.view(), -1), 1.05f);
    EXPECT_GT(countColour(lone, withAlpha(scaleColor(kTrenchRock, 0.7f), 0.8f)), 0);
    EXPECT_GT(countColour(lone, withAlpha(scaleColor(kTrenchRock, 0.45f), 0.8f)), 0);
    EXPECT_GT(countColour(lone, kTrenchRock), 0);
    EXPECT_GT(countColour(lone, withAlpha(0xFF000000u, 0.45f)), 0);
    EXPECT_GT(countColour(lone, scaleColor(rim, 0.95f)), 0);
    EXPECT_GT(countColour(lone, scaleColor(rim, 0.8f)), 0);
    // Inside a run its neighbours in the run draw no walls toward it.
    EXPECT_EQ(countColour(draw(1, 2), withAlpha(0xFF000000u, 0.45f)), 0);
}

TEST(ReefTiles, TrenchGlintsOnlyBelowTheTopOfARun) {
    auto glints = [](const Capture& c) { return countRgb(c, 0xFFFFF06Fu) + countRgb(c, 0xFFFF8CB5u); };
    // A seed whose pit cell (0, 1) glints (its hash divisible by three), checked over a span of time.
    const uint32_t seed = seedWhere(0, 1, 0x9177u, [](uint32_t h) { return h % 3u == 0u; });
    Scene run(reefMap({"o", "o", "."}, seed));
    Scene lone(reefMap({".", "o", "."}, seed));
    int32_t inRun = 0;
    int32_t alone = 0;
    for (int32_t i = 0; i < 40; ++i) {
        const float t = 0.25f * static_cast<float>(i);
        inRun += glints(capture(run.world, [&] { run.art.drawPit(run.view(t), 0, 1); }));
        alone += glints(capture(lone.world, [&] { lone.art.drawPit(lone.view(t), 0, 1); }));
    }
    EXPECT_GT(inRun, 0);
    EXPECT_EQ(alone, 0);
}

TEST(ReefTiles, TheSeaShowsItsShoreOnlyWithinTwoCellsOfTheLevel) {
    // One row: the floor at column 0, the sea to the right. Outside the map every cell lies one
    // cell deeper, so the corner of columns 1 and 2 reads (1 + 2 + 2 + 3) / 4 = 2 exactly.
    Scene s(reefMap({".    "}));
    auto drawVoid = [&](int32_t col) { return capture(s.world, [&] { s.art.drawVoid(s.view(), col, 0); }); };
    // Before the field is built the sea is a uniform tint without a shore.
    const Capture unbuilt = drawVoid(1);
    EXPECT_EQ(unbuilt.count(), 6);
    s.art.buildDistanceField(s.map);
    EXPECT_GT(drawVoid(1).count(), 6);
    EXPECT_GT(drawVoid(2).count(), 6);  // nearest corner exactly 2
    EXPECT_EQ(drawVoid(3).count(), 6);  // nearest corner 3
    EXPECT_EQ(drawVoid(-4).count(), 6);
    EXPECT_EQ(drawVoid(40).count(), 6);
}

TEST(ReefTiles, TheSeaMeetsWallsWithACliffBelowAndBouldersAtTheirFoot) {
    const Color rock = lerpColor(0xFF58424Au, kSeaShade, 0.45f);
    struct Case {
        std::vector<std::string> rows;
        bool cliff;
        int32_t boulderLines;
    };
    const Case cases[] = {
        {{"   ", "   ", "   "}, false, 0},
        {{" # ", "   ", "   "}, true, 0},   // the wall above: the cliff face
        {{"   ", "#  ", "   "}, false, 1},  // a wall to the left
        {{"   ", "# #", "   "}, false, 2},  // left and right
        {{"   ", "#  ", " # "}, false, 2},  // left and below
        {{" # ", "# #", " # "}, true, 3},
    };
    int32_t perLine = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0] + "|" + c.rows[1] + "|" + c.rows[2]);
        Scene s(reefMap(c.rows));
        s.art.buildDistanceField(s.map);
        const Capture cap = capture(s.world, [&] { s.art.drawVoid(s.view(), 1, 1); });
        EXPECT_TRUE(cap.allFinite());
        EXPECT_EQ(countColour(cap, kCliff) > 0, c.cliff);
        const int32_t boulders = countColour(cap, rock);
        if (c.boulderLines == 0) {
            EXPECT_EQ(boulders, 0);
        } else {
            EXPECT_GT(boulders, 0);
        }
        if (c.boulderLines == 1) perLine = boulders;
        if (c.boulderLines == 2 && perLine > 0) {
            EXPECT_GT(boulders, perLine);
        }
    }
}

}  // namespace
