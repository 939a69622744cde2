// Where the lab places its equipment: against a room's top wall, clear of doors, of the room's end
// columns, of each other and of everything the players use, and always the same for one seed.
#include <gtest/gtest.h>

#include <map>

#include "game/level_generator.h"
#include "tests/art/lab/lab_scene.h"

namespace {

using art::LabArt;
using lab_test::Scene;
using lab_test::setTile;
using testing_support::addSketchRoom;
using testing_support::sketchMap;

constexpr int32_t kLabLevel = 7;

bool cellNear(float x, float y, int32_t col0, int32_t col1, int32_t row0, int32_t row1) {
    const int32_t col = floorCell(x);
    const int32_t row = floorCell(y);
    return col >= col0 && col <= col1 && row >= row0 && row <= row1;
}

TEST(LabLayout, GeneratedLevelsKeepEveryRuleOfPlacement) {
    size_t placed = 0;
    std::map<uint8_t, size_t> kindsSeen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const TileMap map = generateLevel(seed, kLabLevel, GeneratorOptions{});
        LabArt art;
        art.layoutRooms(map);
        std::map<int32_t, int32_t> perRoom;
        for (const LabArt::EquipmentItem& item : art.equipment) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " room " << item.room << " kind " << int(item.kind));
            ASSERT_GE(item.room, 0);
            ASSERT_LT(static_cast<size_t>(item.room), map.rooms.size());
            const Room& room = map.rooms[static_cast<size_t>(item.room)];
            const int32_t start = static_cast<int32_t>(item.x0 / 40.0f);
            const int32_t length = LabArt::equipmentLength(item.kind);
            EXPECT_EQ(item.x0, static_cast<float>(start) * 40.0f);
            EXPECT_EQ(item.x1 - item.x0, static_cast<float>(length) * 40.0f);
            EXPECT_EQ(item.y, static_cast<float>(room.y) * 40.0f);
            // Never in the room's first or last column.
            EXPECT_GE(start, room.x + 1);
            EXPECT_LE(start + length, room.x + room.w - 1);
            for (int32_t c = start; c < start + length; ++c) {
                EXPECT_EQ(map.tileAt(c, room.y - 1), TileWall) << "column " << c << " has no wall above";
                EXPECT_EQ(map.tileAt(c, room.y), TileFloor) << "column " << c;
                EXPECT_LT(map.propAt(c, room.y), 0) << "column " << c << " stands on a prop";
            }
            const auto clear = [&](float x, float y) { return !cellNear(x, y, start - 1, start + length, room.y - 1, room.y + 1); };
            for (const MapPoint& p : map.savePoints) EXPECT_TRUE(clear(p.x, p.y)) << "covers a save point";
            for (const MapPoint& p : map.outlets) EXPECT_TRUE(clear(p.x, p.y)) << "covers an outlet";
            for (const MapPoint& p : map.closets) EXPECT_TRUE(clear(p.x, p.y)) << "covers a closet";
            if (map.hasTerminal) {
                EXPECT_TRUE(clear(map.terminalPos.x, map.terminalPos.y)) << "covers the terminal";
            }

            switch (room.kind) {
            case RoomStart:
                EXPECT_EQ(item.kind, art::kLabChalkboard);
                break;
            case RoomSide:
                EXPECT_EQ(item.kind, art::kLabInstrumentRack);
                break;
            case RoomSecret:
                EXPECT_EQ(item.kind, art::kLabSpecimenVat);
                break;
            case RoomLast:
                EXPECT_EQ(item.kind, art::kLabCoilPair);
                break;
            default:
                EXPECT_LE(item.kind, art::kLabChalkboard) << "main-path rooms never get the vat";
                break;
            }
            ++perRoom[item.room];
            ++kindsSeen[item.kind];
            ++placed;
        }
        for (const auto& [room, count] : perRoom) {
            EXPECT_LE(count, map.rooms[static_cast<size_t>(room)].kind == RoomMain ? 2 : 1) << "room " << room;
        }
        // Two pieces of one room keep a whole cell between them.
        for (size_t i = 0; i < art.equipment.size(); ++i)
            for (size_t j = i + 1; j < art.equipment.size(); ++j) {
                const LabArt::EquipmentItem& p = art.equipment[i];
                const LabArt::EquipmentItem& q = art.equipment[j];
                if (p.room == q.room) {
                    EXPECT_TRUE(p.x1 + 40.0f <= q.x0 || q.x1 + 40.0f <= p.x0) << "seed " << seed;
                }
            }
    }
    EXPECT_GT(placed, 100u) << "the levels should be well equipped";
    EXPECT_EQ(kindsSeen.size(), 7u) << "every kind of equipment turns up somewhere";
}

TEST(LabLayout, TheSameSeedGivesTheSameLayoutWhateverTheFrameRate) {
    const TileMap map = generateLevel(31337, kLabLevel, GeneratorOptions{});
    Scene a(map);
    Scene b(map);
    for (int32_t i = 0; i < 30; ++i) a.art.update(a.view(static_cast<float>(i) / 60.0f, 1.0f / 60.0f));
    for (int32_t i = 0; i < 7; ++i) b.art.update(b.view(static_cast<float>(i) * 0.1f, 0.1f));
    ASSERT_FALSE(a.art.equipment.empty());
    ASSERT_EQ(a.art.equipment.size(), b.art.equipment.size());
    for (size_t i = 0; i < a.art.equipment.size(); ++i) {
        EXPECT_EQ(a.art.equipment[i].kind, b.art.equipment[i].kind);
        EXPECT_EQ(a.art.equipment[i].x0, b.art.equipment[i].x0);
        EXPECT_EQ(a.art.equipment[i].hash, b.art.equipment[i].hash);
    }
    // Built on the first update and never again: a prop dropped later does not move anything.
    const size_t before = a.art.equipment.size();
    a.map.addProp(static_cast<int32_t>(a.art.equipment[0].x0 / 40.0f), static_cast<int32_t>(a.art.equipment[0].y / 40.0f), 0);
    a.art.update(a.view(1.0f, 1.0f / 60.0f));
    EXPECT_EQ(a.art.equipment.size(), before);
}

// A start room (chalkboard, 3 cells) of the given width under a full wall row.
TileMap startRoom(int32_t width) {
    std::vector<std::string> rows(5, std::string(static_cast<size_t>(width + 2), '#'));
    rows[0] = std::string(rows[0].size(), ' ');
    for (size_t r = 2; r <= 3; ++r)
        for (int32_t c = 1; c <= width; ++c) rows[r][static_cast<size_t>(c)] = '.';
    TileMap map = sketchMap(rows, kLabLevel);
    addSketchRoom(map, 1, 2, width, 2, RoomStart);
    return map;
}

TEST(LabLayout, AStartRoomFitsItsChalkboardOnlyWithACellFreeAtEachEnd) {
    struct Case {
        int32_t width;
        std::vector<int32_t> starts;  // columns the board may start at
    };
    const Case cases[] = {{4, {}}, {5, {2}}, {6, {2, 3}}, {9, {2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            TileMap map = startRoom(c.width);
            map.seed = seed;
            LabArt art;
            art.layoutRooms(map);
            if (c.starts.empty()) {
                EXPECT_TRUE(art.equipment.empty());
                continue;
            }
            ASSERT_EQ(art.equipment.size(), 1u);
            const int32_t start = static_cast<int32_t>(art.equipment[0].x0 / 40.0f);
            EXPECT_NE(std::find(c.starts.begin(), c.starts.end(), start), c.starts.end()) << "starts at " << start;
        }
    }
}

TEST(LabLayout, ADoorInTheTopWallIsNeverCovered) {
    // Room columns 1 to 8; the board fits at starts 2 to 5, and a door at column 4 leaves only 5.
    TileMap map = startRoom(8);
    setTile(map, 4, 1, TileFloor);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        map.seed = seed;
        LabArt art;
        art.layoutRooms(map);
        ASSERT_EQ(art.equipment.size(), 1u) << "seed " << seed;
        EXPECT_EQ(art.equipment[0].x0, 5.0f * 40.0f) << "seed " << seed;
    }
    // A door at column 5 as well leaves no room for it.
    setTile(map, 5, 1, TileFloor);
    LabArt art;
    art.layoutRooms(map);
    EXPECT_TRUE(art.equipment.empty());
}

TEST(LabLayout, NothingStandsWhereThePlayersNeedToReach) {
    TileMap map = startRoom(6);  // the board fits at starts 2 and 3 only
    LabArt art;
    art.layoutRooms(map);
    ASSERT_EQ(art.equipment.size(), 1u);
    // Anything the players use near the wall, from the row above to the row below the top row,
    // and from the column before to the column after the piece, keeps it away.
    map.savePoints.push_back(MapPoint{6.5f * 40.0f, 3.5f * 40.0f, 0});
    art.layoutRooms(map);
    ASSERT_EQ(art.equipment.size(), 1u);
    EXPECT_EQ(art.equipment[0].x0, 2.0f * 40.0f) << "a save point in the column after a board at 3 rules that start out";
    map.closets.push_back(MapPoint{1.5f * 40.0f, 2.5f * 40.0f, 0});
    art.layoutRooms(map);
    EXPECT_TRUE(art.equipment.empty()) << "a closet in the column before a board at 2 rules out the other start";
    map.closets.clear();
    map.savePoints.clear();
    map.hasTerminal = 1;
    map.terminalPos = Vec2{4.5f * 40.0f, 2.5f * 40.0f};
    art.layoutRooms(map);
    EXPECT_TRUE(art.equipment.empty()) << "the terminal sits in the middle of both places";
    map.hasTerminal = 0;
    art.layoutRooms(map);
    EXPECT_EQ(art.equipment.size(), 1u) << "a terminal the map does not have counts for nothing";
}

TEST(LabLayout, ARoomWithoutAWallRowAboveItsFloorGetsNothing) {
    // The rooms' top rows meet void, a pit row or the map's edge, never a wall.
    TileMap map = sketchMap({"...........",
                             "...........",
                             "ooooooooooo",
                             "...........",
                             "..........."},
                            kLabLevel);
    addSketchRoom(map, 0, 0, 11, 2, RoomLast);
    addSketchRoom(map, 0, 3, 11, 2, RoomStart);
    LabArt art;
    art.layoutRooms(map);
    EXPECT_TRUE(art.equipment.empty());
}

}  // namespace
