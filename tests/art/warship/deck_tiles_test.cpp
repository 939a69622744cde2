// The level's own cells: deck styles by room, pit looks and their shadows, the corridor grating's
// direction, floor litter, and the bulkheads' front faces.
#include "tests/art/warship/warship_scene.h"

namespace {

using art::WarshipArt;
using testing_support::addSketchRoom;
using warship_test::boxOfRgb;
using warship_test::Scene;
using warship_test::sketch;

constexpr Color kBulkheadFace = 0xff554e46u;

TEST(WarshipDeckTiles, RoomsGetTheirDeckStyleFromKindAndTemplate) {
    struct Case {
        uint8_t kind;
        uint8_t templ;
        uint8_t style;
    };
    const Case cases[] = {
        {RoomStart, 0, 0}, {RoomLast, 0, 0}, {RoomLast, 3, 0}, {RoomSide, 2, 1}, {RoomSecret, 0, 3}, {RoomMain, 0, 1},
        {RoomMain, 4, 1},  {RoomMain, 3, 2}, {RoomMain, 1, 0}, {RoomMain, 2, 0}, {9, 3, 2},           {9, 4, 1},
    };
    for (const Case& c : cases) {
        TileMap map = sketch({"...."});
        const int32_t i = addSketchRoom(map, 0, 0, 4, 1, c.kind);
        map.rooms[static_cast<size_t>(i)].templateIndex = c.templ;
        EXPECT_EQ(WarshipArt::roomDeckStyle(map, i), c.style) << int(c.kind) << "/" << int(c.templ);
        EXPECT_EQ(WarshipArt::roomDeckStyle(map, -1), 0);
        EXPECT_EQ(WarshipArt::roomDeckStyle(map, 1), 0) << "past the room list";
    }
}

// A seed whose room 0 has the pit look asked for.
uint32_t seedWithPitLook(bool hatch) {
    for (uint32_t seed = 1;; ++seed) {
        TileMap probe = sketch({"."}, seed);
        addSketchRoom(probe, 0, 0, 1, 1, RoomMain);
        if (WarshipArt::roomHasHatchPits(probe, 0) == hatch) return seed;
    }
}

TEST(WarshipDeckTiles, FloorsBesideAShaftTakeItsShadowAndThoseBesideAHatchDoNot) {
    const Color shadow = withAlpha(0xff0d1014u, 0.45f);
    struct Case {
        const char* what;
        bool inRoom;
        bool hatch;
        bool shadowed;
    };
    for (const Case c : {Case{"hatch in a room", true, true, false}, Case{"shaft in a room", true, false, true},
                         Case{"pit in no room (a corridor)", false, true, true}}) {
        SCOPED_TRACE(c.what);
        TileMap map = sketch({".....", "..o..", "....."}, seedWithPitLook(c.hatch));
        if (c.inRoom) addSketchRoom(map, 0, 0, 5, 3, RoomMain);
        Scene s(std::move(map));
        EXPECT_EQ(WarshipArt::roomHasHatchPits(s.map, s.map.rooms.empty() ? -1 : 0), c.inRoom && c.hatch);
        // The four neighbours of the pit: the shadow falls in from the side facing it.
        struct Side {
            int32_t col;
            int32_t row;
            float x0, y0, x1, y1;
        };
        for (const Side side : {Side{2, 0, 80, 24, 120, 40}, Side{2, 2, 80, 80, 120, 96}, Side{1, 1, 64, 40, 80, 80},
                                Side{3, 1, 120, 40, 136, 80}}) {
            const Capture cap = capture(s.world, [&] { s.art.drawFloor(s.view(), side.col, side.row); });
            EXPECT_EQ(cap.hasColour(shadow), c.shadowed) << side.col << "," << side.row;
            if (!c.shadowed) continue;
            // The gradient runs from the shadow at the pit's edge to clear, 16 units into the floor.
            const warship_test::Box box = boxOfRgb(cap, shadow);
            EXPECT_EQ(box.count, 6);
            EXPECT_FLOAT_EQ(box.x0, side.x0);
            EXPECT_FLOAT_EQ(box.y0, side.y0);
            EXPECT_FLOAT_EQ(box.x1, side.x1);
            EXPECT_FLOAT_EQ(box.y1, side.y1);
        }
        // The pit itself: a dark hatch with a striped coaming, or a shaft with torn rims.
        const Capture pit = capture(s.world, [&] { s.art.drawPit(s.view(), 2, 1); });
        EXPECT_EQ(pit.hasColour(0xff0e0b08u), c.inRoom && c.hatch);
        EXPECT_EQ(pit.hasColour(0xff08090bu), !(c.inRoom && c.hatch));
        EXPECT_EQ(pit.hasColour(WarshipArt::kHazardYellow), c.inRoom && c.hatch);
    }
}

// Whether the grating drawn on a corridor cell runs left to right, read from its centre line (the
// rails' colour at 0.9), which lies along the walking direction.
bool gratingDrawnHorizontally(Scene& s, int32_t col, int32_t row) {
    const Capture cap = capture(s.world, [&] { s.art.drawFloor(s.view(), col, row); });
    const warship_test::Box line = boxOfRgb(cap, scaleColor(scaleColor(0xff6a6158u, 0.82f), 0.9f));
    EXPECT_EQ(line.count, 6) << col << "," << row;
    const bool horizontal = line.x1 - line.x0 == 40.0f;
    if (horizontal) {
        EXPECT_FLOAT_EQ(line.y0, static_cast<float>(row) * 40.0f + 19.0f);
    } else {
        EXPECT_FLOAT_EQ(line.x0, static_cast<float>(col) * 40.0f + 19.0f);
        EXPECT_FLOAT_EQ(line.y1 - line.y0, 40.0f);
    }
    return horizontal;
}

TEST(WarshipDeckTiles, TheCorridorGratingRunsAlongItsCorridor) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Corridor> corridors;
        bool horizontal;
        int32_t row = 1;  // of the cell drawn, in column 2
    };
    const Case cases[] = {
        {"no corridor, no walls above or below", {".....", ".....", "....."}, {}, false},
        {"no corridor, a wall above", {"#####", ".....", "....."}, {}, true},
        {"no corridor, a wall below", {".....", ".....", "#####"}, {}, true},
        {"a square corridor walled above and below, its middle row",
         {"#####", ".....", ".....", ".....", "#####"}, {{1, 1, 3, 3}}, true, 2},
        {"a square corridor walled left and right", {"#...#", "#...#", "#...#"}, {{1, 0, 3, 3}}, false},
        {"a square corridor walled on no side", {".....", ".....", "....."}, {{1, 0, 3, 3}}, false},
        {"a wide corridor", {"#.#.#", ".....", "#.#.#"}, {{0, 1, 5, 1}}, true},
        {"a tall corridor, whatever the walls", {"#####", ".....", "#####"}, {{2, 0, 1, 3}}, false},
        {"the first corridor that holds the cell", {".....", ".....", "....."}, {{4, 4, 2, 1}, {2, 0, 1, 3}, {0, 1, 5, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileMap map = sketch(c.rows);
        map.corridors = c.corridors;
        Scene s(std::move(map));
        EXPECT_EQ(gratingDrawnHorizontally(s, 2, c.row), c.horizontal);
    }
}

// Generated levels: corridor k joins room k + 1 to its parent across the ends of its length, so
// its grating runs toward room k + 1 in every one of its cells. Square corridors (as long as they
// are wide) are the ones the rectangle's shape cannot tell.
TEST(WarshipDeckTiles, EveryCellOfAGeneratedCorridorRunsTowardTheRoomsItJoins) {
    int32_t squares = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Scene s(generateLevel(seed * 2654435761u, warship_test::kWarshipLevel, GeneratorOptions{}));
        const TileMap& map = s.map;
        ASSERT_LT(map.corridors.size(), map.rooms.size());
        for (size_t k = 0; k < map.corridors.size(); ++k) {
            const Corridor c = map.corridors[k];
            const Room& room = map.rooms[k + 1];
            // Beside the corridor (left or right of it) rather than above or below it.
            const bool along = room.x + room.w <= c.x || room.x >= c.x + c.w;
            if (c.w != c.h) {
                ASSERT_EQ(along, c.w > c.h) << "seed " << seed << " corridor " << k;
            }
            squares += c.w == c.h;
            for (int32_t row = c.y; row < c.y + c.h; ++row) {
                for (int32_t col = c.x; col < c.x + c.w; ++col) {
                    if (map.tileAt(col, row) != TileFloor || map.roomGrid[static_cast<size_t>(map.cellIndex(col, row))] != kNoRoom)
                        continue;
                    ASSERT_EQ(gratingDrawnHorizontally(s, col, row), along)
                        << "seed " << seed << " corridor " << k << " cell " << col << "," << row;
                }
            }
        }
    }
    EXPECT_GT(squares, 40);
}

TEST(WarshipDeckTiles, LitterLiesOnlyOnRoomFloorsWithoutAProp) {
    // Find a cell of a plated room whose hash asks for litter.
    TileMap map = sketch(std::vector<std::string>(30, std::string(30, '.')));
    const int32_t room = addSketchRoom(map, 0, 0, 30, 15, RoomStart);
    ASSERT_EQ(WarshipArt::roomDeckStyle(map, room), 0);
    int32_t col = -1, row = -1;
    for (int32_t r = 0; r < 15 && col < 0; ++r)
        for (int32_t c = 1; c < 29 && col < 0; ++c)
            if (hash3(c, r, static_cast<int32_t>(map.seed ^ 0xc1u)) % 100u < 10u) col = c, row = r;
    ASSERT_GE(col, 0);
    // A neighbour without litter and the same surroundings draws fewer vertices.
    int32_t bare = -1;
    for (int32_t c = 1; c < 29; ++c)
        if (hash3(c, row, static_cast<int32_t>(map.seed ^ 0xc1u)) % 100u >= 10u && (c + row) % 2 == (col + row) % 2) bare = c;
    ASSERT_GE(bare, 0);
    Scene s(std::move(map));
    const int32_t withLitter = capture(s.world, [&] { s.art.drawFloor(s.view(), col, row); }).count();
    const int32_t without = capture(s.world, [&] { s.art.drawFloor(s.view(), bare, row); }).count();
    EXPECT_GT(withLitter, without);
    s.map.addProp(col, row, 0);
    EXPECT_EQ(capture(s.world, [&] { s.art.drawFloor(s.view(), col, row); }).count(), without) << "a prop stands there";

    // The same cells in a corridor (no room): grating only, never litter.
    for (size_t i = 0; i < s.map.roomGrid.size(); ++i) s.map.roomGrid[i] = kNoRoom;
    s.map.props.clear();
    s.map.propAlive.clear();
    for (size_t i = 0; i < s.map.propGrid.size(); ++i) s.map.propGrid[i] = kNoProp;
    EXPECT_EQ(capture(s.world, [&] { s.art.drawFloor(s.view(), col, row); }).count(),
              capture(s.world, [&] { s.art.drawFloor(s.view(), bare, row); }).count());
}

TEST(WarshipDeckTiles, ABulkheadShowsItsFrontFaceUnlessAnotherStandsBelow) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool face;
    };
    const Case cases[] = {
        {"floor below", {"###", "#.#"}, true},
        {"void below", {"###", "# #"}, true},
        {"the map's last row", {"...", "###"}, true},
        {"a wall below", {"###", "###"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(sketch(c.rows));
        const int32_t row = c.rows[0][1] == '#' ? 0 : 1;
        const Capture cap = capture(s.world, [&] { s.art.drawWall(s.view(), 1, row); });
        const warship_test::Box face = boxOfRgb(cap, kBulkheadFace);
        EXPECT_EQ(face.count > 0, c.face);
        if (face.count > 0) {
            EXPECT_FLOAT_EQ(face.y0, row * 40.0f + 25.0f);
            EXPECT_FLOAT_EQ(face.y1, row * 40.0f + 40.0f);
        }
    }
}

}  // namespace
