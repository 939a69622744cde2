// The jungle's level scan (worn trails along the corridors, the camp spot of the start room) and
// the liana lattice the swingers travel.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/art/jungle/jungle_scene.h"

using namespace jungle_test;

namespace {

// Two rooms joined by a corridor two cells tall; inside the corridor one block of cells a trail
// passes over is wall, pit and swamp.
TileMap twoRooms(int32_t parentOfSecond, bool withCorridor) {
    TileMap map = sketch({
        "####################",
        "#.....#######......#",
        "#.....#######......#",
        "#........#o........#",
        "#........~#........#",
        "#.....#######......#",
        "#.....#######......#",
        "#.....#######......#",
        "####################",
    });
    testing_support::addSketchRoom(map, 1, 1, 5, 7, RoomStart);
    testing_support::addSketchRoom(map, 13, 1, 6, 7, RoomMain);
    map.rooms[1].parent = parentOfSecond;
    if (withCorridor) map.corridors.push_back(Corridor{6, 3, 7, 2});
    return map;
}

}  // namespace

TEST(JungleLevelScan, TrailsWearFloorCornersAlongCorridorsOnly) {
    JungleArt art;
    art.scanLinks(twoRooms(0, true));
    ASSERT_EQ(art.trailWidth, 21);
    ASSERT_EQ(art.trailHeight, 10);
    // The corridor's centre line runs along corner row 4, 34 units to either side.
    EXPECT_EQ(art.trailAt(8, 4), 1.0f);
    EXPECT_EQ(art.trailAt(12, 4), 1.0f);
    EXPECT_EQ(art.trailAt(8, 3), 0.0f);  // 40 units off the line
    // On the line, but every cell around the corner is wall, pit or swamp.
    EXPECT_EQ(art.trailAt(10, 4), 0.0f);
    // The trail runs on into the room it leads to, thinning out.
    EXPECT_GT(art.trailAt(15, 4), 0.0f);
    EXPECT_LT(art.trailAt(15, 4), 1.0f);
    // Outside the grid reads as no wear.
    EXPECT_EQ(art.trailAt(-1, 4), 0.0f);
    EXPECT_EQ(art.trailAt(21, 4), 0.0f);
}

TEST(JungleLevelScan, NoTrailWithoutACorridorOrWithARoomsParentMissing) {
    struct Case {
        const char* name;
        int32_t parent;
        bool corridor;
    };
    const Case cases[] = {{"no corridor", 0, false}, {"parent beyond the rooms", 7, true}, {"no parent", -1, true}};
    for (const Case& c : cases) {
        JungleArt art;
        art.scanLinks(twoRooms(c.parent, c.corridor));
        ASSERT_EQ(art.trailGrid.size(), 210u) << c.name;
        for (const uint8_t wear : art.trailGrid) ASSERT_EQ(wear, 0u) << c.name;
    }
}

TEST(JungleLevelScan, TheCampSitsInTheFirstFreeCornerOfTheStartRoomAwayFromTheTerminal) {
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t size;
        Vec2 terminal;  // x < 0: none
        int32_t propCol, propRow;  // propCol < 0: none
        bool camp;
        Vec2 at;
    };
    const Case cases[] = {
        {"lower left", RoomStart, 8, {-1.0f, 0.0f}, -1, 0, true, {140.0f, 260.0f}},
        {"terminal by the lower two", RoomStart, 8, {140.0f, 300.0f}, -1, 0, true, {140.0f, 140.0f}},
        {"terminal 140 units away", RoomStart, 8, {0.0f, 260.0f}, -1, 0, true, {140.0f, 260.0f}},
        {"prop beside the first", RoomStart, 8, {-1.0f, 0.0f}, 4, 7, true, {260.0f, 260.0f}},
        {"too small", RoomStart, 3, {-1.0f, 0.0f}, -1, 0, false, {}},
        {"not the start room", RoomMain, 8, {-1.0f, 0.0f}, -1, 0, false, {}},
    };
    for (const Case& c : cases) {
        TileMap map = sketch({
            "##########",
            "#........#",
            "#........#",
            "#........#",
            "#........#",
            "#........#",
            "#........#",
            "#........#",
            "#........#",
            "##########",
        });
        if (c.size < 8) {
            for (int32_t r = 1; r <= 8; ++r)
                for (int32_t col = 1; col <= 8; ++col)
                    if (r > c.size || col > c.size) map.tiles[static_cast<size_t>(map.cellIndex(col, r))] = TileWall;
        }
        testing_support::addSketchRoom(map, 1, 1, c.size, c.size, c.kind);
        if (c.terminal.x >= 0.0f) {
            map.hasTerminal = 1;
            map.terminalPos = c.terminal;
        }
        if (c.propCol >= 0) map.addProp(c.propCol, c.propRow, 0);
        JungleArt art;
        art.scanLinks(map);
        ASSERT_EQ(art.hasCamp, c.camp) << c.name;
        if (c.camp) {
            EXPECT_EQ(art.campX, c.at.x) << c.name;
            EXPECT_EQ(art.campY, c.at.y) << c.name;
        }
    }
}

TEST(JungleLattice, LianasRunThroughTheirNodesAndSagBetweenThem) {
    const TileMap map = filledMap(1, 1, ' ', 0xC0FFEEu);
    for (int32_t row = -3; row <= 3; ++row) {
        for (int32_t col = -4; col <= 4; ++col) {
            const Vec2 node = vineNode(col, row, map.seed);
            const Vec2 next = vineNode(col + 1, row, map.seed);
            // Nodes keep to a grid of 190 by 200 units.
            EXPECT_LE(std::fabs(node.x - static_cast<float>(col) * 190.0f), 35.0f);
            EXPECT_LE(std::fabs(node.y - static_cast<float>(row) * 200.0f - 100.0f), 20.0f);
            const VinePoint at = vinePoint(map, row, node.x);
            EXPECT_NEAR(at.point.y, node.y, 1e-3f);
            EXPECT_NEAR(at.height, 80.0f, 1e-3f);
            // No step where two spans meet.
            const VinePoint left = vinePoint(map, row, node.x - 0.01f);
            EXPECT_NEAR(left.point.y, node.y, 0.05f);
            EXPECT_NEAR(left.height, 80.0f, 0.05f);
            // Halfway along, the liana hangs 18 to 34 units lower and bends at most 12 units aside.
            const VinePoint middle = vinePoint(map, row, (node.x + next.x) * 0.5f);
            EXPECT_GE(middle.height, 80.0f - 34.0f);
            EXPECT_LE(middle.height, 80.0f - 18.0f);
            EXPECT_LE(std::fabs(middle.point.y - (node.y + next.y) * 0.5f), 12.0f);
        }
    }
}

TEST(JungleLattice, ALianaHangsOnlyWhereNoLevelCellLiesUnderIt) {
    TileMap map = filledMap(30, 20, ' ', 99);
    const int32_t col = 2;
    const int32_t row = 1;
    const Vec2 a = vineNode(col, row, map.seed);
    const Vec2 b = vineNode(col + 1, row, map.seed);
    const int32_t right = static_cast<int32_t>(std::floor((b.x + 60.0f) / 40.0f));
    const int32_t left = static_cast<int32_t>(std::floor((a.x - 30.0f) / 40.0f));
    const int32_t top = static_cast<int32_t>(std::floor((std::min(a.y, b.y) - 45.0f) / 40.0f));
    const int32_t bottom = static_cast<int32_t>(std::floor((std::max(a.y, b.y) + 80.0f) / 40.0f));
    EXPECT_TRUE(vineSegmentClear(map, col, row));
    struct Cell {
        int32_t col, row;
        bool blocks;
    };
    const Cell cells[] = {{right, bottom, true}, {left, top, true}, {right + 1, bottom, false}, {left - 1, top, false},
                          {right, bottom + 1, false}, {left, top - 1, false}};
    for (const Cell& c : cells) {
        for (const char kind : {'.', '#', 'o', '~'}) {
            TileMap one = map;
            one.tiles[static_cast<size_t>(one.cellIndex(c.col, c.row))] = kind == '.' ? TileFloor
                                                                          : kind == '#' ? TileWall
                                                                          : kind == 'o' ? TilePit
                                                                                        : TileSlow;
            EXPECT_EQ(vineSegmentClear(one, col, row), !c.blocks) << "cell " << c.col << ", " << c.row << " " << kind;
        }
    }
}
