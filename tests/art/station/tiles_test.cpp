// The station's tiles read back from what they draw: corridor walkways by width and direction,
// room decks, doorways, pits and coolant pools, hull and tube walls, and the void around them.
#include <cmath>

#include "tests/art/station/station_scene.h"

namespace {

using art::StationArt;
using station_test::boxOf;
using station_test::ColourBox;
using station_test::countRgb;
using station_test::Scene;
using testing_support::addSketchRoom;
using testing_support::sketchMap;

// The palette the tiles are read back by. Vertices are matched on these exact values, so a changed
// tint in the art fails whichever test looks for it.
constexpr Color kChannel = 0xff130e0bu;
constexpr Color kRib = 0xff56473eu;
constexpr Color kThreshold = 0xff191411u;
constexpr Color kGuide = 0xffffe15cu;
constexpr Color kPulsePanel = 0xff3d8affu;
constexpr Color kBackWall = 0xff52433au;
constexpr Color kPitLamp = 0xff3d4affu;
constexpr Color kPoolRim = 0xff77665bu;
constexpr Color kConduit = 0xff77655au;
constexpr Color kWindowFrame = 0xff271f1au;
constexpr Color kPanel = 0xff342923u;
constexpr Color kBracket = 0xff41352eu;
constexpr Color kHullFace = 0xff2d231du;

// These colours carry their alpha, and boxOf and hasColour match on it, so the opacity is part of
// what each test checks.
const Color kEdgeShadow = withAlpha(0xff000000u, 0.35f);
const Color kDoorStripe = withAlpha(0xff2fb5e5u, 0.5f);
const Color kPitStripe = withAlpha(0xff2fb5e5u, 0.85f);
const Color kTubeUnderside = withAlpha(0xff50351au, 0.55f);
const Color kTubeWall = withAlpha(0xff2c1a0cu, 0.6f);

// Selects which of StationArt's five cell drawers drawCell calls.
enum class Op { Floor, Slow, Pit, Wall, Void };

// Records what one draw call emits for one cell, through a fresh view at the given clock. Only the
// scene's map and art carry over between calls.
Capture drawCell(Scene& s, Op op, int32_t col, int32_t row, float clock = 0.0f) {
    const ArtView v = s.view(clock);
    return capture(s.world, [&] {
        switch (op) {
        case Op::Floor:
            s.art.drawFloor(v, col, row);
            break;
        case Op::Slow:
            s.art.drawSlowGround(v, col, row);
            break;
        case Op::Pit:
            s.art.drawPit(v, col, row);
            break;
        case Op::Wall:
            s.art.drawWall(v, col, row);
            break;
        case Op::Void:
            s.art.drawVoid(v, col, row);
            break;
        }
    });
}

// Writes a tile straight into the map's cells and leaves its rooms and corridors as they were.
void setTile(TileMap& map, int32_t col, int32_t row, TileKind kind) {
    map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = kind;
}

// A parent room and a child room joined by a corridor `width` cells across and `length` along:
// the child below the parent (a vertical corridor) or to its right (a horizontal one).
TileMap corridorMap(int32_t width, bool vertical, int32_t length = 3) {
    // Cells are written in the vertical layout and transposed for a horizontal one: floor swaps
    // column and row, and room swaps x with y and w with h. Vertically the parent fills rows 1 to
    // 3, the corridor columns 3 to 2 + width and rows 4 to 3 + length, and the child the three
    // rows after it.
    TileMap map = sketchMap(std::vector<std::string>(14, std::string(14, '#')), station_test::kStationLevel);
    auto floor = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        for (int32_t r = y; r < y + h; ++r)
            for (int32_t c = x; c < x + w; ++c) setTile(map, vertical ? c : r, vertical ? r : c, TileFloor);
    };
    auto room = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        floor(x, y, w, h);
        return vertical ? addSketchRoom(map, x, y, w, h) : addSketchRoom(map, y, x, h, w);
    };
    // The parent is added first, so it is room 0, the index the child's parent field is set to.
    room(1, 1, 8, 3);
    floor(3, 4, width, length);
    const int32_t child = room(1, 4 + length, 8, 3);
    map.rooms[static_cast<size_t>(child)].parent = 0;
    map.corridors.push_back(vertical ? Corridor{3, 4, width, length} : Corridor{4, 3, length, width});
    return map;
}

// The channel is 24 units wide and centred on the corridor. One cell wide, it spans 8 to 32. Two
// cells wide, it straddles the seam at 40: 28 to 40 in the first cell and 0 to 12 in the second.
// Three cells wide, it sits in the middle cell, the only cell without an edge shadow.
TEST(StationFloors, TheCorridorChannelRunsDownTheMiddleWhateverTheWidth) {
    struct Case {
        int32_t width;
        int32_t across;
        float from, to;  // the channel's extent across the tile; from == to: none
        bool edgeShadow;
    };
    const Case cases[] = {
        {1, 0, 8, 32, true},   {2, 0, 28, 40, true},  {2, 1, 0, 12, true},
        {3, 0, 0, 0, true},    {3, 1, 8, 32, false},  {3, 2, 0, 0, true},
    };
    for (const bool vertical : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (vertical ? "vertical" : "horizontal") << " width " << c.width << " cell "
                                            << c.across);
            Scene s(corridorMap(c.width, vertical));
            // Along-position 5 lies inside the corridor, whose cells run from 4 to 6 for length 3.
            const int32_t col = vertical ? 3 + c.across : 5;
            const int32_t row = vertical ? 5 : 3 + c.across;
            const Capture cap = drawCell(s, Op::Floor, col, row);
            const ColourBox ch = boxOf(cap, kChannel);
            EXPECT_EQ(cap.hasColour(kEdgeShadow), c.edgeShadow);
            if (c.from == c.to) {
                EXPECT_EQ(ch.count, 0);
                continue;
            }
            ASSERT_EQ(ch.count, 6);
            const float x = col * 40.0f;
            const float y = row * 40.0f;
            EXPECT_EQ(vertical ? ch.x0 - x : ch.y0 - y, c.from);
            EXPECT_EQ(vertical ? ch.x1 - x : ch.y1 - y, c.to);
            // Along the corridor, the channel spans the whole 40-unit cell as one quad of six
            // vertices.
            EXPECT_EQ(vertical ? ch.y1 - ch.y0 : ch.x1 - ch.x0, 40.0f);
        }
    }
}

// A four-cell corridor runs from 4 to 7. Ribs show on cells 4 and 6, and the threshold quad only
// on 4 and 7, the cells touching the parent and the child.
TEST(StationFloors, RibsFallOnEveryOtherCellAndThresholdsWhereTheCorridorMeetsARoom) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Scene s(corridorMap(1, vertical, 4));
        for (int32_t along = 4; along <= 7; ++along) {
            SCOPED_TRACE(along);
            const Capture cap = vertical ? drawCell(s, Op::Floor, 3, along) : drawCell(s, Op::Floor, along, 3);
            EXPECT_EQ(cap.hasColour(kRib), along % 2 == 0);
            EXPECT_EQ(boxOf(cap, kThreshold).count, along == 4 || along == 7 ? 6 : 0);
        }
    }
}

TEST(StationFloors, ACorridorBesideItsParentRunsAcrossEvenWhenTallerThanWide) {
    // One cell long and three rows high, to the right of its parent: the channel runs along x.
    Scene s(corridorMap(3, false, 1));
    // The corridor is column 4, rows 3 to 5, so row 4 is its middle. The channel sits 8 to 32
    // units down that row and spans the cell's full 40 along x.
    const ColourBox ch = boxOf(drawCell(s, Op::Floor, 4, 4), kChannel);
    ASSERT_EQ(ch.count, 6);
    EXPECT_EQ(ch.x1 - ch.x0, 40.0f);
    EXPECT_EQ(ch.y0, 4 * 40.0f + 8.0f);
    EXPECT_EQ(ch.y1, 4 * 40.0f + 32.0f);
}

TEST(StationFloors, TheGuidePulseRunsTowardGrowingXOrY) {
    // The first guide light of a cell at its brightest; 0.1375 s later (40 units at the pulse's
    // speed) the next cell along shows the same, and the cell before it has dimmed.
    auto guideAlpha = [](const Capture& cap) {
        // Returns the alpha of the first vertex in the guide colour, or -1 when the cell draws no
        // guide light.
        for (const Vertex2D& v : cap.vertices)
            if (v.r == colorRed(kGuide) && v.g == colorGreen(kGuide) && v.b == colorBlue(kGuide)) return static_cast<int32_t>(v.a);
        return -1;
    };
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Scene s(corridorMap(1, vertical, 4));
        auto at = [&](int32_t along, float t) {
            return guideAlpha(vertical ? drawCell(s, Op::Floor, 3, along, t) : drawCell(s, Op::Floor, along, 3, t));
        };
        // Sets 0.011 x 210 - 3.2 t to pi/2 modulo 2 pi, three whole periods on, where 210 = 40 x 5
        // + 10 is the first guide light's position in cell 5. At these rates 40 units take 40 x
        // 0.011 / 3.2 = 0.1375 s.
        const float peak = (0.011f * (40.0f * 5.0f + 10.0f) - kPi / 2.0f) / 3.2f + 3.0f * kTwoPi / 3.2f;
        const int32_t bright = at(5, peak);
        EXPECT_GE(bright, 220);  // 0.88 of full at the crest
        EXPECT_NEAR(at(6, peak + 0.1375f), bright, 1);
        // One cell ahead at the same moment, and this cell a moment later, are both clearly
        // dimmer, which pins the pulse's direction toward growing position.
        EXPECT_LT(at(6, peak), bright - 20);
        EXPECT_LT(at(5, peak + 0.1375f), bright - 20);
    }
}

// The parent's bottom row is 3 and the corridor starts below column 3. So that room cell carries
// the stripe over its last six units (34 to 40), the edge it shares with the corridor, while
// column 5 has no corridor beside it.
TEST(StationFloors, DoorwaysOntoCorridorsAreStripedAndRoomsMeetingRoomsAreNot) {
    Scene s(corridorMap(1, true));
    const ColourBox door = boxOf(drawCell(s, Op::Floor, 3, 3), kDoorStripe);
    ASSERT_EQ(door.count, 6);
    EXPECT_EQ(door.y0, 3 * 40.0f + 34.0f);
    EXPECT_EQ(door.y1, 4 * 40.0f);
    EXPECT_FALSE(drawCell(s, Op::Floor, 5, 3).hasColour(kDoorStripe));

    // Two rooms meet along row 1, and the cells on either side of their shared edge stay
    // unstriped.
    Scene rooms(sketchMap({"######", "#....#", "######"}, station_test::kStationLevel));
    addSketchRoom(rooms.map, 1, 1, 2, 1);
    addSketchRoom(rooms.map, 3, 1, 2, 1);
    EXPECT_FALSE(drawCell(rooms, Op::Floor, 2, 1).hasColour(kDoorStripe));
    EXPECT_FALSE(drawCell(rooms, Op::Floor, 3, 1).hasColour(kDoorStripe));
}

// Cell (2, 1) is in no room and draws as corridor. Giving it room number 7, when only room 0
// exists, must draw the very same vertices.
TEST(StationFloors, ARoomNumberPastTheRoomListDrawsAsCorridor) {
    Scene s(sketchMap({"#####", "#...#", "#####"}, station_test::kStationLevel));
    addSketchRoom(s.map, 1, 1, 1, 1);
    const Capture corridor = drawCell(s, Op::Floor, 2, 1);
    s.map.roomGrid[static_cast<size_t>(s.map.cellIndex(2, 1))] = 7;
    EXPECT_TRUE(drawCell(s, Op::Floor, 2, 1).sameAs(corridor));
}

// The fixed seed keeps the clutter the same from run to run. A prop on every cell turns clutter
// off, so a plate's vertex count is exact.
class StationDeck : public ::testing::Test {
protected:
    // A 10 x 10 room with a wall around it, a prop on every cell when asked (no clutter then).
    static TileMap room(uint8_t kind, uint8_t templateIndex, bool props) {
        std::vector<std::string> rows(12, std::string(12, '#'));
        for (size_t r = 1; r <= 10; ++r) rows[r].replace(1, 10, 10, '.');
        TileMap map = sketchMap(rows, station_test::kStationLevel, 0xC0FFEEu);
        const int32_t index = addSketchRoom(map, 1, 1, 10, 10, kind);
        map.rooms[static_cast<size_t>(index)].templateIndex = templateIndex;
        if (props)
            for (int32_t r = 1; r <= 10; ++r)
                for (int32_t c = 1; c <= 10; ++c) map.addProp(c, r, 0);
        return map;
    }
    // Offsets from the room's corner whose column and row are both 2 mod 4, which means 2 or 6
    // within the tested range.
    static bool lampCell(int32_t dx, int32_t dy) { return dx % 4 == 2 && dy % 4 == 2; }
};

// With props everywhere, an odd cell of template 3 draws five quads and an even one ten, or eleven
// with a pulsing panel. Requiring at least one pulsing cell but fewer than a third of the even
// cells stands for the one-in-five choice.
TEST_F(StationDeck, TemplateThreeLaysACheckerboardOfSlattedPanelsOneInFivePulsing) {
    Scene s(room(RoomMain, 3, true));
    int32_t even = 0;
    int32_t pulsing = 0;
    // Cells away from the walls (no shadows) and off the lamps: rivets alone on odd cells, a
    // slatted panel on even ones.
    for (int32_t dy = 1; dy < 10; ++dy) {
        for (int32_t dx = 1; dx < 10; ++dx) {
            if (lampCell(dx, dy)) continue;
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            const Capture cap = drawCell(s, Op::Floor, 1 + dx, 1 + dy);
            const bool pulse = countRgb(cap, kPulsePanel) > 0;
            if ((dx + dy) % 2 != 0) {
                EXPECT_EQ(cap.count(), 5 * 6);
                EXPECT_FALSE(pulse);
                continue;
            }
            ++even;
            pulsing += pulse ? 1 : 0;
            EXPECT_EQ(cap.count(), (pulse ? 11 : 10) * 6);
        }
    }
    EXPECT_GT(pulsing, 0);
    EXPECT_LT(pulsing * 3, even);
    // Any other template: highlights and four rivets on every plate.
    Scene plain(room(RoomMain, 0, true));
    // Cell (3, 4) is at offset (2, 3), not a lamp cell, so it shows the plain plate's eight quads.
    EXPECT_EQ(drawCell(plain, Op::Floor, 3, 4).count(), 8 * 6);
}

TEST_F(StationDeck, LampsStandOnEveryFourthCellAndClutterNeverOnAProp) {
    Scene bare(room(RoomMain, 0, false));
    Scene full(room(RoomMain, 0, true));
    const Color lamp = withAlpha(kGuide, 0.55f);
    // The glow's vertex count is measured by drawing a 36-unit glow on its own, so the lamp cell's
    // expected total follows however the glow is built.
    const int32_t glow = capture(bare.world, [] { drawGlow(Vec2{}, 36.0f, 0xffffffffu); }).count();
    int32_t cluttered = 0;
    for (int32_t dy = 1; dy < 10; ++dy) {
        for (int32_t dx = 1; dx < 10; ++dx) {
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            const Capture withoutProp = drawCell(bare, Op::Floor, 1 + dx, 1 + dy);
            const Capture withProp = drawCell(full, Op::Floor, 1 + dx, 1 + dy);
            EXPECT_EQ(withoutProp.hasColour(lamp), lampCell(dx, dy));
            // The lamp takes the place of clutter; a prop keeps the plate bare of it.
            if (lampCell(dx, dy)) {
                EXPECT_EQ(withoutProp.count(), 8 * 6 + 2 * 6 + glow);
            } else {
                EXPECT_EQ(withProp.count(), 8 * 6);
            }
            // Counts the plates where clutter added vertices. More than four of the 81 tested
            // cells must have some.
            cluttered += withoutProp.count() > withProp.count() ? 1 : 0;
        }
    }
    EXPECT_GT(cluttered, 4);
}

// Pits sit at (1, 1), (2, 1), (4, 1) and (1, 2). Each side not shared with another pit gets a rim
// stripe quad. The back wall shows only with no pit above, and in these cases the lamp only with a
// back wall and an even column. Both clock values are tried, and the lamp counts whether lit or
// dimmed to 0.3.
TEST(StationGround, PitsShowTheirBackWallLampAndRimsByTheirNeighbours) {
    Scene s(sketchMap({"######", "#oo.o#", "#o...#", "######"}, station_test::kStationLevel));
    struct Case {
        int32_t col, row;
        bool backWall, lamp;
        int32_t rims;
    };
    const Case cases[] = {
        {4, 1, true, true, 4},    // alone
        {1, 1, true, false, 2},   // pits below and to the right; odd column
        {2, 1, true, true, 3},    // a pit to the left
        {1, 2, false, false, 3},  // a pit above: no back wall, no lamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << ", " << c.row);
        for (const float t : {0.0f, 0.5f}) {
            const Capture cap = drawCell(s, Op::Pit, c.col, c.row, t);
            EXPECT_EQ(cap.hasColour(kBackWall), c.backWall);
            EXPECT_EQ(cap.hasColour(kPitLamp) || cap.hasColour(scaleColor(kPitLamp, 0.3f)), c.lamp);
            EXPECT_EQ(boxOf(cap, kPitStripe).count, 6 * c.rims);
        }
    }
}

// Rims are drawn only on sides facing a non-coolant cell. The top-left corner gets two quads in
// the full rim colour, and the bottom-right two in the colour scaled to 0.8.
TEST(StationGround, CoolantInsideAPoolHasNoRim) {
    Scene s(sketchMap({"#####", "#~~~#", "#~~~#", "#~~~#", "#####"}, station_test::kStationLevel));
    EXPECT_FALSE(drawCell(s, Op::Slow, 2, 2).hasColour(kPoolRim));
    EXPECT_EQ(boxOf(drawCell(s, Op::Slow, 1, 1), kPoolRim).count, 12);  // top and left
    EXPECT_EQ(boxOf(drawCell(s, Op::Slow, 3, 3), scaleColor(kPoolRim, 0.8f)).count, 12);  // bottom and right
}

// Column 1 is the wall, and walkable cells outside any room count as corridor. A wall with no
// walkable cell beside it is not a tube, and a pit counts as walkable. isCorridorWall and the
// drawn wall must agree.
TEST(StationWalls, AWallIsATubeOnlyWhenEveryWalkableCellAroundItIsCorridor) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool leftRoom, rightRoom;
        bool tube;
    };
    const std::vector<std::string> split = {".#.", ".#.", ".#."};
    const Case cases[] = {
        {"between two rooms", split, true, true, false},
        {"between corridors", split, false, false, true},
        {"between a room and a corridor", split, true, false, false},
        {"in solid wall", {"###", "###", "###"}, false, false, false},
        {"beside a pit of a corridor", {"o# ", "o# ", "## "}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(sketchMap(c.rows, station_test::kStationLevel));
        if (c.leftRoom) addSketchRoom(s.map, 0, 0, 1, 3);
        if (c.rightRoom) addSketchRoom(s.map, 2, 0, 1, 3);
        EXPECT_EQ(StationArt::isCorridorWall(s.view(), 1, 1), c.tube);
        EXPECT_EQ(drawCell(s, Op::Wall, 1, 1).hasColour(kTubeWall), c.tube);
    }
}

// Windows come in groups of three columns starting at multiples of 3, so every column matches the
// first of its group. With space above, some groups but not all are windows; with deck above, none
// are.
TEST(StationWalls, WindowsOpenOntoSpaceInRunsOfThreeColumns) {
    const std::string run(30, '#');
    for (const bool spaceAbove : {true, false}) {
        SCOPED_TRACE(spaceAbove ? "space above" : "deck above");
        Scene s(sketchMap({spaceAbove ? std::string(30, ' ') : std::string(30, '.'), run, std::string(30, '.')},
                          station_test::kStationLevel));
        // Rooms on the deck, so the wall is hull rather than a corridor's tube.
        addSketchRoom(s.map, 0, 2, 30, 1);
        if (!spaceAbove) addSketchRoom(s.map, 0, 0, 30, 1);
        int32_t windows = 0;
        bool first = false;
        for (int32_t c = 0; c < 30; ++c) {
            SCOPED_TRACE(c);
            const Capture cap = drawCell(s, Op::Wall, c, 1);
            const bool window = cap.hasColour(kWindowFrame);
            EXPECT_NE(window, cap.hasColour(kPanel)) << "a front face is a window or a panel";
            // The face fills the lower 15 units.
            const ColourBox face = boxOf(cap, window ? kWindowFrame : kPanel);
            EXPECT_EQ(face.y0, 65.0f);
            EXPECT_EQ(face.y1, 80.0f);
            if (c % 3 == 0) first = window;
            EXPECT_EQ(window, first);
            windows += window ? 1 : 0;
        }
        if (spaceAbove) {
            EXPECT_GT(windows, 0);
            EXPECT_LT(windows, 30);
        } else {
            EXPECT_EQ(windows, 0);
        }
    }
}

// The walls run along row 1 from column 1 to 4, with a short run down column 1 to row 2. A conduit
// is 8 units thick on the cell's centre line (16 to 24) and reaches each edge it shares with wall.
// At a run's end it stops 4 past the centre. The corner cell joins both runs and gets the junction
// box, in the conduit colour scaled to 1.12.
TEST(StationWalls, ConduitsFollowTheRunsOfWallAndMeetInAJunctionBox) {
    Scene s(sketchMap({"      ", " #### ", " #    ", "      "}, station_test::kStationLevel));
    const Color junction = scaleColor(kConduit, 1.12f);
    struct Case {
        int32_t col, row;
        float x0, y0, x1, y1;  // the conduit's extent in the cell
        bool junction;
    };
    const Case cases[] = {
        {2, 1, 0, 16, 40, 24, false},   // inside a run
        {4, 1, 0, 16, 24, 24, false},   // the run's end
        {1, 1, 16, 16, 40, 40, true},   // a corner: across to the right, down to the wall below
        {1, 2, 16, 0, 24, 24, false},   // the end of the short vertical run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << ", " << c.row);
        const Capture cap = drawCell(s, Op::Wall, c.col, c.row);
        const ColourBox b = boxOf(cap, kConduit);
        const float x = c.col * 40.0f;
        const float y = c.row * 40.0f;
        EXPECT_EQ(b.x0 - x, c.x0);
        EXPECT_EQ(b.y0 - y, c.y0);
        EXPECT_EQ(b.x1 - x, c.x1);
        EXPECT_EQ(b.y1 - y, c.y1);
        EXPECT_EQ(cap.hasColour(junction), c.junction);
    }
}

// A void cell that touches a wall only at its corner draws one bracket quad, 6 to 16 units in from
// that corner. A void cell with no wall beside it draws nothing, and so does a cell far off the
// map.
TEST(StationVoid, OpenSpaceCarriesOnlyWhatTheWallsBesideItHold) {
    Scene corner(sketchMap({"#  ", "   ", "   "}, station_test::kStationLevel));
    const Capture bracket = drawCell(corner, Op::Void, 1, 1);
    EXPECT_EQ(bracket.count(), 6);
    const ColourBox b = boxOf(bracket, kBracket);
    EXPECT_EQ(b.x0, 46.0f);
    EXPECT_EQ(b.y0, 46.0f);
    EXPECT_EQ(b.x1, 56.0f);
    EXPECT_EQ(b.y1, 56.0f);
    EXPECT_EQ(drawCell(corner, Op::Void, 2, 2).count(), 0);
    EXPECT_EQ(drawCell(corner, Op::Void, -40, 900).count(), 0);

    // Below a corridor's tube its underside; below a room's hull wall the hull face.
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room ? "room" : "corridor");
        // Deck sits over a wall over open space. With no room the deck is corridor, so the wall is
        // a tube and the void below shows its underside; with a room it shows the hull face.
        Scene s(sketchMap({"...", "###", "   "}, station_test::kStationLevel));
        if (room) addSketchRoom(s.map, 0, 0, 3, 1);
        const Capture cap = drawCell(s, Op::Void, 1, 2);
        EXPECT_EQ(cap.hasColour(kTubeUnderside), !room);
        EXPECT_EQ(cap.hasColour(kHullFace), room);
    }
}

}  // namespace
