// The lab's cells: what each kind of tile draws depending on its neighbours, read back from the
// vertices by the colours that only one part of the drawing uses.
#include <gtest/gtest.h>

#include "tests/art/lab/lab_scene.h"

namespace {

using art::LabArt;
using lab_test::boxOf;
using lab_test::ColourBox;
using lab_test::Scene;
using testing_support::addSketchRoom;
using testing_support::sketchMap;

constexpr int32_t kLabLevel = 7;
// Each colour is matched exactly against captured vertices, so changing the matching colour in the
// drawing code breaks the test that reads it.
constexpr Color kPipe = 0xff606a5bu;
constexpr Color kMortar = 0xff252722u;
constexpr Color kSigil = 0xff28181eu;
constexpr Color kPitLip = 0xff4b514eu;
constexpr Color kPoolBank = 0xff224a3du;
constexpr Color kOuterFace = 0xff242723u;
constexpr Color kSideFace = 0xff191c19u;

enum class Cell { Floor, Slow, Pit, Wall, Void };

// Builds the view at the given clock before capture starts, then captures the vertices of the one
// drawer chosen by kind for the cell at col, row.
Capture drawCell(Scene& s, Cell kind, int32_t col, int32_t row, float clock = 0.0f) {
    const ArtView v = s.view(clock);
    return capture(s.world, [&] {
        switch (kind) {
        case Cell::Floor:
            s.art.drawFloor(v, col, row);
            break;
        case Cell::Slow:
            s.art.drawSlowGround(v, col, row);
            break;
        case Cell::Pit:
            s.art.drawPit(v, col, row);
            break;
        case Cell::Wall:
            s.art.drawWall(v, col, row);
            break;
        case Cell::Void:
            s.art.drawVoid(v, col, row);
            break;
        }
    });
}

TEST(LabTiles, HazardStripesFitInsideTheirBand) {
    struct Case {
        float w;
        float h;
        int32_t stripes;
    };
    // Stripes follow the longer side of the band: 40 x 5 and 5 x 40 both give four, 30 x 4 gives
    // three, 9 x 4 still one, while 8 x 4, 4 x 8 and 4 x 4 give none.
    const Case cases[] = {{40, 5, 4}, {5, 40, 4}, {36, 4, 4}, {30, 4, 3}, {16, 4, 1}, {9, 4, 1}, {8, 4, 0}, {4, 8, 0}, {4, 4, 0}};
    WorldView world;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const Capture cap = capture(world, [&] { LabArt::drawHazardStripes(100.0f, 50.0f, c.w, c.h, 1.0f); });
        // Each stripe counts as six vertices of the dark stripe colour, and every vertex, stripe
        // or not, must stay inside the band at 100, 50.
        EXPECT_EQ(boxOf(cap, 0xff0f1415u).count, 6 * c.stripes);
        for (const Vertex2D& v : cap.vertices) {
            EXPECT_GE(v.x, 100.0f);
            EXPECT_LE(v.x, 100.0f + c.w);
            EXPECT_GE(v.y, 50.0f);
            EXPECT_LE(v.y, 50.0f + c.h);
        }
    }
}

TEST(LabTiles, OuterWallPipesJoinOnlyTheirOuterNeighbours) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int32_t col;
        int32_t row;
        ColourBox pipe;  // count 0: no pipe at all
        bool clamp;
    };
    // Cells are 40 units, so a pipe runs at y 50 to 54 along a row and x 58 to 62 down a column,
    // meeting at 60, 52 in cell 1, 1; an end with no neighbour stops 3 units past the meeting
    // point, as 97 for a left end centred on 100 or 103 for a right end.
    const Case cases[] = {
        {"a straight run between two outer walls",
         {"       ", " ##### ", " #...# ", " ##### ", "       "}, 3, 1, {6, 120.0f, 50.0f, 160.0f, 54.0f}, false},
        {"a lone pillar", {"   ", " # ", "   "}, 1, 1, {}, false},
        {"the left end of a pair: from 3 units left of the centre",
         {"     ", "  ## ", "     "}, 2, 1, {6, 97.0f, 50.0f, 120.0f, 54.0f}, false},
        {"the top of a column: from 3 units above the centre",
         {"   ", " # ", " # ", "   "}, 1, 1, {6, 58.0f, 49.0f, 62.0f, 80.0f}, false},
        {"the bottom of a column, whose clamp would hang below its pipe",
         {"   ", " # ", " # ", "   "}, 1, 2, {6, 58.0f, 80.0f, 62.0f, 95.0f}, false},
        {"the middle of a column carries its clamp",
         {"   ", " # ", " # ", " # ", "   "}, 1, 2, {6, 58.0f, 80.0f, 62.0f, 120.0f}, true},
        {"the right end of a pair carries the clamp at its left",
         {"    ", " ## ", "    "}, 2, 1, {6, 80.0f, 50.0f, 103.0f, 54.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(sketchMap(c.rows, kLabLevel));
        // Every case must be an edge wall, so a sketch that walls the cell in fails here rather
        // than in the pipe checks.
        ASSERT_TRUE(LabArt::isEdgeWall(s.map, c.col, c.row));
        const Capture cap = drawCell(s, Cell::Wall, c.col, c.row);
        const ColourBox pipe = boxOf(cap, kPipe);
        EXPECT_EQ(pipe.count, c.pipe.count);
        if (c.pipe.count > 0) {
            EXPECT_FLOAT_EQ(pipe.x0, c.pipe.x0);
            EXPECT_FLOAT_EQ(pipe.y0, c.pipe.y0);
            EXPECT_FLOAT_EQ(pipe.x1, c.pipe.x1);
            EXPECT_FLOAT_EQ(pipe.y1, c.pipe.y1);
        }
        // The clamp is found by the pipe colour darkened to 0.8: the bottom of a column has none,
        // the middle of a column and the right end of a pair have one.
        EXPECT_EQ(boxOf(cap, scaleColor(kPipe, 0.8f)).count > 0, c.clamp);
    }
}

TEST(LabTiles, EdgeWallsAreWallsThatTouchTheVoid) {
    // A wall counts when any of its eight neighbours is void or lies outside the map; floor cells
    // and cells outside the map never count.
    const TileMap map = sketchMap({"     ", " ### ", " #.# ", " ### ", "     "}, kLabLevel);
    const TileMap closed = sketchMap({"###", "###", "###"}, kLabLevel);
    EXPECT_TRUE(LabArt::isEdgeWall(map, 1, 1));   // void all round
    EXPECT_TRUE(LabArt::isEdgeWall(map, 2, 1));   // void above
    EXPECT_FALSE(LabArt::isEdgeWall(map, 2, 2));  // floor
    EXPECT_FALSE(LabArt::isEdgeWall(map, 9, 9));  // outside
    EXPECT_FALSE(LabArt::isEdgeWall(closed, 1, 1));
    EXPECT_TRUE(LabArt::isEdgeWall(closed, 0, 1)) << "outside the map counts as void";
    EXPECT_TRUE(LabArt::isEdgeWall(closed, 2, 2)) << "diagonally too";
}

TEST(LabTiles, AWallShowsItsFrontFaceOnlyAboveOpenGround) {
    struct Case {
        char below;
        bool face;
    };
    // Floor, slow ground and pit below all show the face; void and wall below hide it.
    for (const Case c : {Case{'.', true}, Case{'~', true}, Case{'o', true}, Case{' ', false}, Case{'#', false}}) {
        SCOPED_TRACE(testing::Message() << "'" << c.below << "' below");
        Scene s(sketchMap({"###", std::string("#") + c.below + "#", "###"}, kLabLevel));
        const Capture cap = drawCell(s, Cell::Wall, 1, 0);
        const ColourBox mortar = boxOf(cap, kMortar);
        EXPECT_EQ(mortar.count > 0, c.face);
        if (c.face) {
            EXPECT_FLOAT_EQ(mortar.y0, 25.0f) << "15 units high at the bottom of the cell";
            EXPECT_FLOAT_EQ(mortar.y1, 40.0f);
        }
    }
}

TEST(LabTiles, TheSecretSigilMarksAWallWhoseFirstRoomFoundIsTheSecretRoom) {
    // An inner wall between two rooms: the one below is looked at first, then the one above.
    struct Case {
        const char* what;
        int32_t above;  // room kind, -1 for floor in no room
        int32_t below;
        bool sigil;
    };
    // With a main room below, the secret room above is never reached, which is why the second case
    // has no sigil while the third does.
    const Case cases[] = {
        {"secret room below", RoomMain, RoomSecret, true},
        {"secret room above, another below", RoomSecret, RoomMain, false},
        {"secret room above, no room below", RoomSecret, -1, true},
        {"no secret room", RoomMain, RoomSide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileMap map = sketchMap({"#####", "#...#", "#####", "#...#", "#####"}, kLabLevel);
        if (c.above >= 0) addSketchRoom(map, 1, 1, 3, 1, static_cast<uint8_t>(c.above));
        if (c.below >= 0) addSketchRoom(map, 1, 3, 3, 1, static_cast<uint8_t>(c.below));
        Scene s(map);
        // The wall has walls or floor on all eight sides, so these cases exercise the inner-wall
        // drawing, not the edge-wall one.
        ASSERT_FALSE(LabArt::isEdgeWall(s.map, 2, 2));
        const Capture cap = drawCell(s, Cell::Wall, 2, 2);
        EXPECT_EQ(boxOf(cap, kSigil).count > 0, c.sigil);
    }
}

TEST(LabTiles, APitHasItsBackWallAndRimsOnlyWhereItMeetsSomethingElse) {
    Scene s(sketchMap({"ooo", "ooo", "ooo"}, kLabLevel));
    // The sketch has no rooms, so the rim colour expected is the no-room floor style's first
    // colour darkened to 0.9.
    const Color rim = scaleColor(LabArt::floorStyle(s.map, -1).c1, 0.9f);
    // Surrounded by pits: a plain shaft.
    Capture cap = drawCell(s, Cell::Pit, 1, 1);
    EXPECT_EQ(boxOf(cap, kPitLip).count, 0);
    EXPECT_EQ(boxOf(cap, rim).count, 0);
    // At the top border the outside counts as no pit: the lit back wall and its rim edge.
    cap = drawCell(s, Cell::Pit, 1, 0);
    EXPECT_GT(boxOf(cap, kPitLip).count, 0);
    EXPECT_FLOAT_EQ(boxOf(cap, rim).y0, 0.0f);
    // At the left border: the rim and its broken teeth down the left side alone.
    cap = drawCell(s, Cell::Pit, 0, 1);
    EXPECT_EQ(boxOf(cap, kPitLip).count, 0) << "a pit below a pit has no back wall";
    // Cell 0, 1 spans x 0 to 40 and y 40 to 80, so the rim box must hug its left edge within 8
    // units and cover its full height.
    const ColourBox left = boxOf(cap, rim);
    EXPECT_FLOAT_EQ(left.x0, 0.0f);
    EXPECT_LE(left.x1, 8.0f);
    EXPECT_FLOAT_EQ(left.y0, 40.0f);
    EXPECT_GE(left.y1, 80.0f);
    EXPECT_LE(left.y1, 81.0f) << "the last tooth may reach a unit past the cell";
}

TEST(LabTiles, APoolShowsBanksOnItsOutlineOnly) {
    Scene s(sketchMap({"~~~", "~~~", "~~~"}, kLabLevel));
    struct Case {
        int32_t col;
        int32_t row;
        int32_t banks;
    };
    // Banks count six vertices each, one per side facing the map's edge: the centre has none, 1, 0
    // and 2, 1 one each, and the corners 0, 0 and 2, 2 two each.
    for (const Case c : {Case{1, 1, 0}, Case{1, 0, 1}, Case{0, 0, 2}, Case{2, 1, 1}, Case{2, 2, 2}}) {
        const Capture cap = drawCell(s, Cell::Slow, c.col, c.row);
        EXPECT_EQ(boxOf(cap, kPoolBank).count, 6 * c.banks) << c.col << ", " << c.row;
    }
}

TEST(LabTiles, VoidShowsWallFacesOnlyBesideWalls) {
    // Only cell 0, 0 is a wall; every other cell of the sketch is void.
    Scene s(sketchMap({"#     ", "      ", "      "}, kLabLevel));
    Capture cap = drawCell(s, Cell::Void, 0, 1);  // wall above
    EXPECT_GT(boxOf(cap, kOuterFace).count, 0);
    EXPECT_EQ(boxOf(cap, kSideFace).count, 0);
    cap = drawCell(s, Cell::Void, 1, 0);  // wall to the left
    const ColourBox side = boxOf(cap, kSideFace);
    // The side face is an 8 unit strip along the left of cell 1, 0, whose left edge is at x 40.
    EXPECT_FLOAT_EQ(side.x0, 40.0f);
    EXPECT_FLOAT_EQ(side.x1, 48.0f);
    EXPECT_EQ(boxOf(cap, kOuterFace).count, 0);
    for (const int32_t col : {4, 5, 9, -3}) {  // far from the wall, inside the map and beyond it
        cap = drawCell(s, Cell::Void, col, 2);
        EXPECT_GT(cap.count(), 0) << "the ground itself";
        EXPECT_EQ(boxOf(cap, kOuterFace).count + boxOf(cap, kSideFace).count, 0) << col;
    }
}

TEST(LabTiles, AFloorCellWithAPropGetsEverythingButLitter) {
    std::vector<std::string> rows(20, std::string(20, '.'));
    TileMap bare = sketchMap(rows, kLabLevel);
    addSketchRoom(bare, 0, 0, 20, 20, RoomStart);
    TileMap furnished = bare;
    // A kind 0 prop goes on every cell; a cell with a prop may only lose vertices, and a cell that
    // loses some is counted as one whose litter the prop suppressed, 10 to 80 of the 400.
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 20; ++c) furnished.addProp(c, r, 0);
    Scene plain(bare);
    Scene withProps(furnished);
    int32_t littered = 0;
    for (int32_t r = 0; r < 20; ++r) {
        for (int32_t c = 0; c < 20; ++c) {
            const Capture a = drawCell(plain, Cell::Floor, c, r);
            const Capture b = drawCell(withProps, Cell::Floor, c, r);
            ASSERT_GT(b.count(), 0);
            ASSERT_LE(b.count(), a.count()) << c << ", " << r;
            if (b.count() < a.count()) ++littered;
        }
    }
    EXPECT_GT(littered, 10);
    EXPECT_LT(littered, 80) << "about one cell in ten";
}

TEST(LabTiles, CorridorFloorsPaintEdgeLinesAgainstWallsVoidAndTheMapEdge) {
    Scene s(sketchMap({"...", "...", "..#"}, kLabLevel));  // no rooms: all corridor
    const Color line = withAlpha(0xff2ab4d9u, 0.2f);
    struct Case {
        int32_t col;
        int32_t row;
        int32_t lines;
    };
    // Each edge line is six vertices: 1, 0 has the map edge above, 0, 0 edges above and left, 1, 2
    // the edge below and the wall at 2, 2 beside it, 2, 1 the edge at its right and that wall
    // below.
    for (const Case c : {Case{1, 1, 0}, Case{1, 0, 1}, Case{0, 0, 2}, Case{1, 2, 2}, Case{2, 1, 2}}) {
        const Capture cap = drawCell(s, Cell::Floor, c.col, c.row);
        EXPECT_EQ(boxOf(cap, line).count, 6 * c.lines) << c.col << ", " << c.row;
    }
    const ColourBox top = boxOf(drawCell(s, Cell::Floor, 1, 0), line);
    // The top line lies 6 to 8.5 units below the top of row 0, a band 2.5 units thick set in from
    // the edge.
    EXPECT_FLOAT_EQ(top.y0, 6.0f);
    EXPECT_FLOAT_EQ(top.y1, 8.5f);
}

TEST(LabTiles, FloorStylesFallBackForUnknownRoomsAndTemplates) {
    TileMap map = sketchMap({"....."}, kLabLevel);
    // Four one-cell rooms side by side pair each fallback with its expected match: template 200
    // against template 4, unknown kind 9 against a main room with template 1.
    const int32_t last = addSketchRoom(map, 0, 0, 1, 1, RoomMain);
    map.rooms[static_cast<size_t>(last)].templateIndex = 4;
    const int32_t high = addSketchRoom(map, 1, 0, 1, 1, RoomMain);
    map.rooms[static_cast<size_t>(high)].templateIndex = 200;
    const int32_t odd = addSketchRoom(map, 2, 0, 1, 1, 9);  // a kind this theme does not know
    map.rooms[static_cast<size_t>(odd)].templateIndex = 1;
    const int32_t one = addSketchRoom(map, 3, 0, 1, 1, RoomMain);
    map.rooms[static_cast<size_t>(one)].templateIndex = 1;
    const auto same = [](const art::LabFloorStyle& a, const art::LabFloorStyle& b) {
        return a.pattern == b.pattern && a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3 && a.grime == b.grime;
    };
    EXPECT_TRUE(same(LabArt::floorStyle(map, high), LabArt::floorStyle(map, last)));
    EXPECT_TRUE(same(LabArt::floorStyle(map, odd), LabArt::floorStyle(map, one))) << "counts as a main-path room";
    // Index -1 and an index past the four rooms both give pattern 4.
    EXPECT_EQ(LabArt::floorStyle(map, -1).pattern, 4);
    EXPECT_EQ(LabArt::floorStyle(map, 99).pattern, 4) << "an index past the room list is no room";
    // Templates 1 and 4 must differ, so the fallback checks above cannot pass just because every
    // style is the same.
    EXPECT_NE(LabArt::floorStyle(map, one).pattern, LabArt::floorStyle(map, last).pattern);
}

}  // namespace
