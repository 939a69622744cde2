#include "world/builtin_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content.h"
#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"

namespace {

using testing_support::addSketchRoom;
using testing_support::sketchMap;

// Two rooms joined by a corridor three cells wide running down from the upper room.
TileMap twoRooms() {
    TileMap map = sketchMap(std::vector<std::string>(20, std::string(12, '.')), 1);
    addSketchRoom(map, 2, 1, 8, 4, RoomStart);
    const int32_t lower = addSketchRoom(map, 2, 12, 8, 4, RoomMain);
    map.rooms[static_cast<size_t>(lower)].parent = 0;
    map.corridors.push_back(Corridor{4, 5, 3, 7});
    return map;
}

}  // namespace

TEST(CorridorCell, OffsetCountsFromTheSecondLaneAndNeedsAValidParent) {
    TileMap map = twoRooms();
    for (int32_t col = 4; col <= 6; ++col) {
        const CorridorCell c = corridorCellAt(map, col, 8);
        EXPECT_TRUE(c.inCorridor);
        EXPECT_FALSE(c.horizontal) << "its columns overlap its parent's: it runs up and down";
        EXPECT_EQ(c.offset, col - 5);
    }
    EXPECT_FALSE(corridorCellAt(map, 8, 8).inCorridor);
    map.rooms[1].parent = 9;
    EXPECT_FALSE(corridorCellAt(map, 5, 8).inCorridor) << "a parent the list does not have";
}

TEST(NeonRooms, InteriorsByKind) {
    TileMap map = twoRooms();
    EXPECT_FALSE(isIndoorRoom(map, 0)) << "start room";
    map.rooms[1].kind = RoomSide;
    EXPECT_TRUE(isIndoorRoom(map, 1));
    map.rooms[1].kind = RoomLast;
    EXPECT_FALSE(isIndoorRoom(map, 1));
    EXPECT_FALSE(isIndoorRoom(map, -1));
    EXPECT_FALSE(isIndoorRoom(map, 2));
    // About 45 % of the main-path rooms are interiors.
    int32_t indoor = 0;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        map.seed = seed;
        map.rooms[1].kind = RoomMain;
        indoor += isIndoorRoom(map, 1);
    }
    EXPECT_NEAR(indoor, 180, 40);
}

TEST(BuiltinLooks, FloorDecalsGiveWayToPropsButShadowsStay) {
    TileMap map = sketchMap({"####", "#..#", "####"}, 1);
    WorldView view;
    const TileView tiles{&view, &map, 0.0f};
    // Find a seed whose cell (1, 1) carries a decal, then put a prop on it.
    for (uint32_t seed = 1; seed < 2000; ++seed) {
        map.seed = seed;
        if (hash3(1, 1, static_cast<int32_t>(seed ^ 0xC1u)) % 100u >= 9u) continue;
        if ((hash3(1, 1, static_cast<int32_t>(seed ^ 0xC1u)) >> 20) % 6u == 3u) continue;  // the steaming grate
        const int32_t bare = capture(view, [&] { drawComplexFloor(tiles, 1, 1); }).count();
        map.addProp(1, 1, kCrate);
        const Capture withProp = capture(view, [&] { drawComplexFloor(tiles, 1, 1); });
        // Two plates and the two wall shadows (wall above and to the left).
        EXPECT_EQ(withProp.count(), 4 * 6);
        EXPECT_GT(bare, withProp.count());
        return;
    }
    FAIL() << "no seed gave a decal";
}

TEST(BuiltinLooks, SandbagsNeverFaceTheMapEdge) {
    // The same wall over a trench, with the map's edge, void or another trench above it.
    auto wallVertices = [](const std::vector<std::string>& rows, int32_t row) {
        const TileMap map = sketchMap(rows, 2);
        WorldView view;
        const TileView tiles{&view, &map, 0.0f};
        return capture(view, [&] { drawTrenchWall(tiles, 0, row); }).count();
    };
    const int32_t edge = wallVertices({"#", "."}, 0);
    EXPECT_EQ(edge, wallVertices({" ", "#", "."}, 1)) << "outside the map counts as void";
    EXPECT_EQ(wallVertices({".", "#", "."}, 1), edge + 3 * 4 * 6) << "three bags on top toward an open cell";
}

TEST(BuiltinLooks, NeonWallsBetweenStreetsAreSeeThroughRailings) {
    // A wall with corridor floor (no room) above and below it.
    TileMap map = sketchMap({"...", "###", "..."}, 3);
    WorldView view;
    const TileView tiles{&view, &map, 0.0f};
    const Capture railing = capture(view, [&] { drawNeonWall(tiles, 1, 1); });
    EXPECT_FALSE(railing.hasColour(0xFF18100Eu)) << "no building front";
    // With a plaza room below, the same wall is a building block with a front toward it.
    addSketchRoom(map, 0, 2, 3, 1, RoomStart);
    const Capture block = capture(view, [&] { drawNeonWall(tiles, 1, 1); });
    EXPECT_TRUE(block.hasColour(0xFF18100Eu));
}

TEST(BuiltinProps, NeonLockersAndPlantsDependOnWhereTheyStand) {
    TileMap map = sketchMap({"....", "...."}, 3);
    addSketchRoom(map, 0, 0, 2, 2, RoomSide);  // an interior on the left, streets on the right
    WorldView view;
    const TileView tiles{&view, &map, 0.0f};
    auto drawn = [&](int16_t col, uint8_t kind) {
        return capture(view, [&] { drawNeonProp(tiles, Prop{col, 0, kind}, 77u); });
    };
    EXPECT_TRUE(drawn(3, kLocker).hasColour(0xFF17100Eu)) << "a fan unit outside";
    EXPECT_TRUE(drawn(0, kLocker).hasColour(0xFF332A0Bu)) << "a vending machine inside";
    EXPECT_TRUE(drawn(3, kPlant).hasColour(0xFF726059u)) << "a camera mast outside";
    EXPECT_TRUE(drawn(0, kPlant).hasColour(0xFFCB3DFFu)) << "a glowing plant inside";
}

TEST(BuiltinProps, SandbagStackCoursesAreClippedToTheStack) {
    const TileMap map = sketchMap({"."}, 2);
    WorldView view;
    const TileView tiles{&view, &map, 0.0f};
    const Capture c = capture(view, [&] { drawTrenchProp(tiles, Prop{0, 0, kLocker}, 12345u); });
    for (const Vertex2D& v : c.vertices) {
        EXPECT_GE(v.x, 1.0f);
        EXPECT_LE(v.x, 39.0f);
    }
}
