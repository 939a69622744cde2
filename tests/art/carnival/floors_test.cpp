// The layout rules of the carnival's floors: which way a corridor's boardwalk runs and where litter
// may lie.
#include <gtest/gtest.h>

#include "tests/art/carnival/carnival_fixture.h"

namespace {

using namespace art::carnival;

Room roomAt(int32_t x, int32_t y, int32_t parent) {
    Room r;
    r.x = x;
    r.y = y;
    r.w = 5;
    r.h = 5;
    r.kind = parent < 0 ? RoomStart : RoomMain;
    r.parent = parent;
    return r;
}

// Room 0 at the top left; room 1 below it through a vertical corridor, room 2 to its right
// through a horizontal one, room 3 with a parent that does not exist, room 4 reached through a
// corridor that crosses room 2's, and one corridor more than the rooms account for.
TileMap corridorMap() {
    TileMap m = carnival_test::voidMap(30, 30);
    m.rooms = {roomAt(2, 2, -1), roomAt(2, 12, 0), roomAt(12, 2, 0), roomAt(20, 20, 99), roomAt(8, 20, 2)};
    m.corridors = {
        Corridor{3, 7, 3, 5},    // room 1 to room 0, running up-down
        Corridor{7, 3, 5, 3},    // room 2 to room 0, running left-right
        Corridor{20, 17, 1, 3},  // room 3 to its missing parent
        Corridor{9, 0, 3, 6},    // room 4 to room 2, crossing corridor 1
        Corridor{25, 25, 3, 3},  // no room 5
    };
    return m;
}

TEST(CarnivalBoardwalk, PlanksLieAcrossTheCorridorWithNailsOnlyAlongItsOuterLines) {
    const TileMap m = corridorMap();
    struct Case {
        int32_t col, row;
        bool vertical;
        int32_t across;
    };
    const Case cases[] = {
        {3, 8, false, -1}, {4, 8, false, 0}, {5, 8, false, 1},   // up-down corridor: horizontal planks
        {8, 3, true, -1},  {8, 4, true, 0},  {8, 5, true, 1},    // left-right corridor: vertical planks
        {9, 4, true, 0},                                         // in two corridors: the first one's
        {9, 1, true, 0},                                         // only in corridor 3
        {20, 18, true, 0},                                       // a parent that does not exist
        {26, 26, true, 0},                                       // a corridor without its room
        {0, 0, true, 0},                                         // in no corridor
    };
    for (const Case& c : cases) {
        const BoardwalkLayout layout = boardwalkLayout(m, c.col, c.row);
        EXPECT_EQ(layout.vertical, c.vertical) << c.col << "," << c.row;
        EXPECT_EQ(layout.across, c.across) << c.col << "," << c.row;
    }
}

TEST(CarnivalLitter, AboutOneCellInSixHasLitterAndNeverOneHoldingAProp) {
    TileMap m = carnival_test::voidMap(60, 60);
    int32_t littered = 0;
    for (int32_t row = 0; row < 60; ++row)
        for (int32_t col = 0; col < 60; ++col)
            if (hasFloorLitter(m, col, row)) {
                ++littered;
                m.addProp(col, row, 0);
            }
    EXPECT_NEAR(littered / 3600.0, 0.16, 0.03);
    for (int32_t row = 0; row < 60; ++row)
        for (int32_t col = 0; col < 60; ++col) EXPECT_FALSE(hasFloorLitter(m, col, row)) << col << "," << row;
}

}  // namespace
