// The dressing of the open deck (railings, the ship's southern side, fittings) read back by colour
// from hand-set hull corners, and the room markings.
#include <algorithm>
#include <cstring>
#include <string>

#include "render/font.h"
#include "tests/art/warship/warship_scene.h"

namespace {

using art::WarshipArt;
using testing_support::addSketchRoom;
using warship_test::countRgb;
using warship_test::Scene;

// Captured vertices are matched on this exact colour, so only the opaque parts of a railing are
// counted below.
constexpr Color kRailing = 0xffdddad5u;  // posts and top rail; the lower rail is faded
constexpr Color kPortholeRim = 0xff48413au;

// A void map whose hull field is all open sea but for the four corners of one cell.
struct OneCell : Scene {
    // update() runs first so the hull field exists at its full size; every value is then reset to
    // 99, which reads as open sea.
    OneCell(int32_t col, int32_t row, const float d[4]) : Scene(warship_test::floorWhere(12, 12, [](int32_t, int32_t) { return false; })) {
        update();
        std::fill(art.hullField.begin(), art.hullField.end(), 99.0f);
        // The four corners in the same order as d: top-left, top-right, bottom-right, bottom-left.
        const int32_t cc[4] = {col, col + 1, col + 1, col};
        const int32_t cr[4] = {row, row, row + 1, row + 1};
        // The field's origin lies 8 cells before the map's, so corner (col, row) is stored at (col
        // + 8) + (row + 8) × fieldWidth.
        for (int32_t k = 0; k < 4; ++k)
            art.hullField[static_cast<size_t>(cc[k] + 8) + static_cast<size_t>(cr[k] + 8) * static_cast<size_t>(art.fieldWidth)] = d[k];
        // The area is narrowed to the one cell, so drawOverTiles dresses nothing but it.
        cellView = view(2.0f);
        cellView.area.col0 = cellView.area.col1 = col;
        cellView.area.row0 = cellView.area.row1 = row;
    }
    ArtView cellView;
};

TEST(WarshipFittings, TheDeckEdgeGetsRailingsAndItsSouthernSidePortholes) {
    // A cell carrying a fitting, so the deck cases show it too.
    int32_t col = 0, row = 0;
    // (0, 0) is tried first, then columns 1 to 9 on rows 1 onward, stopping at the first cell that
    // carries any fitting for this seed.
    for (int32_t i = 0; i < 100 && WarshipArt::fittingKindAt(col, row, 0x5EEDu) == 0; ++i) col = 1 + i % 9, row = 1 + i / 9;
    ASSERT_NE(WarshipArt::fittingKindAt(col, row, 0x5EEDu), 0);
    struct Case {
        const char* what;
        float d[4];  // top-left, top-right, bottom-right, bottom-left
        int32_t railings;
        bool porthole;
        bool fitting;
    };
    // Railing pieces follow how the corner values split the cell: one for a straight, slanting or
    // corner cut, two for a saddle where diagonal corners match. Only the near-level edge with sea
    // to the south expects a porthole.
    const Case cases[] = {
        {"open sea", {1.6f, 2.0f, 3.0f, 1.7f}, 0, false, false},
        {"the edge across, sea to the south", {0.0f, 0.3f, 3.2f, 3.0f}, 1, true, false},
        {"the edge across but slanting", {0.0f, 0.5f, 3.2f, 3.2f}, 1, false, false},
        {"the edge across, sea to the north", {3.2f, 3.2f, 0.0f, 0.0f}, 1, false, false},
        {"the edge down the cell", {0.0f, 3.2f, 3.2f, 0.0f}, 1, false, false},
        {"a corner of deck", {0.0f, 3.2f, 3.2f, 3.2f}, 1, false, false},
        {"a saddle: two pieces", {0.0f, 3.2f, 0.0f, 3.2f}, 2, false, false},
        {"the bare ring near the edge", {1.3f, 0.2f, 1.5f, 0.0f}, 0, false, false},
        {"well inside the hull", {1.2f, 0.0f, 0.0f, 1.29f}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneCell s(col, row, c.d);
        const Capture cap = capture(s.world, [&] { s.art.drawOverTiles(s.cellView); });
        // Each railing: three posts and the top rail in the opaque railing colour.
        int32_t opaque = 0;
        for (const Vertex2D& v : cap.vertices) opaque += Capture::colour(v) == kRailing;
        // Each railing piece adds 24 vertices in the opaque colour, so a saddle expects 48.
        EXPECT_EQ(opaque, 24 * c.railings);
        EXPECT_EQ(cap.hasColour(kPortholeRim), c.porthole);
        const Capture fitting = capture(s.world, [&] { s.art.drawDeckFitting(s.cellView, col, row); });
        // With a fitting, the overlay must equal the fitting's own drawing: no railing or porthole
        // drew anything else.
        if (c.fitting) {
            EXPECT_GT(fitting.count(), 0);
            EXPECT_EQ(cap.count(), fitting.count()) << "the fitting alone";
        } else if (c.railings == 0) {
            EXPECT_EQ(cap.count(), 0);
        }
    }
}

TEST(WarshipFittings, AGunTurretTurnsTowardAShipOffItsSide) {
    // A turret on deck whose hull normal points east, and a ship east of it.
    int32_t col = 0, row = 0;
    // Kind 1 is the turret kind this test needs; up to 400 cells are tried.
    for (int32_t i = 0; i < 400 && WarshipArt::fittingKindAt(col, row, 0x5EEDu) != 1; ++i) col = 1 + i % 9, row = 1 + i / 9;
    ASSERT_EQ(WarshipArt::fittingKindAt(col, row, 0x5EEDu), 1);
    // The west corners are 0 and the east corners 1, so the field rises eastward and the hull
    // normal points east.
    const float d[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    OneCell s(col, row, d);
    const Vec2 c = cellCentre(col, row);
    WarshipArt::Ship ship;
    // Offset (600, 300) puts the ship about 671 units away and about 26.6 degrees off the normal,
    // so it is a valid target.
    ship.x = c.x + 600.0f;
    ship.y = c.y + 300.0f;
    s.art.ships = {ship};
    // The barrels' far ends lie 31 units out along the aim.
    const Capture aimed = capture(s.world, [&] { s.art.drawDeckFitting(s.cellView, col, row); });
    const Vec2 far = art::warship::along(c, normalizeVec2(Vec2{600.0f, 300.0f}), 31.0f);
    bool reaches = false;
    for (const Vertex2D& v : aimed.vertices)
        if (Capture::colour(v) == 0xff423c35u && std::hypot(v.x - far.x, v.y - far.y) < 5.0f) reaches = true;
    EXPECT_TRUE(reaches);
    // A ship behind the gun (west) is no target: it sweeps round its normal instead.
    s.art.ships[0].x = c.x - 600.0f;
    const Capture idle = capture(s.world, [&] { s.art.drawDeckFitting(s.cellView, col, row); });
    EXPECT_FALSE(idle.sameAs(aimed));
}

// The label text as drawText records it, to find it in a room's drawing.
Capture textCapture(WorldView& world, const std::string& text, float x, float y) {
    // Size 10 and kRoomWhite at alpha 0.32, so the vertices can be matched against the end of a
    // room's drawing.
    return capture(world, [&] { drawText(text, x, y, 10.0f, withAlpha(WarshipArt::kRoomWhite, 0.32f)); });
}

bool endsWith(const Capture& all, const Capture& tail) {
    // An empty tail returns false, so a label that drew nothing never counts as a match.
    if (tail.vertices.empty() || tail.vertices.size() > all.vertices.size()) return false;
    return std::equal(tail.vertices.begin(), tail.vertices.end(), all.vertices.end() - static_cast<ptrdiff_t>(tail.vertices.size()),
                      [](const Vertex2D& a, const Vertex2D& b) { return std::memcmp(&a, &b, sizeof a) == 0; });
}

TEST(WarshipRooms, EachKindOfRoomCarriesItsOwnMarkings) {
    const Color safetyLine = withAlpha(WarshipArt::kHazardYellow, 0.3f);
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t templ;
        bool line;
        bool landing;
        bool hatches;
    };
    // The frame label is expected exactly when the safety line is; the last room expects only the
    // blue landing and the secret room only the dark hatches.
    const Case cases[] = {
        {"start room", RoomStart, 0, true, false, false},
        {"plated main-path room", RoomMain, 1, true, false, false},
        {"tread-plate main-path room", RoomMain, 3, true, false, false},
        {"wooden main-path room", RoomMain, 0, false, false, false},
        {"side room (wooden)", RoomSide, 1, false, false, false},
        {"last room", RoomLast, 1, false, true, false},
        {"secret room", RoomSecret, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seed 1000 fixes the hull number checked for the start room.
        TileMap map = warship_test::sketch(std::vector<std::string>(12, std::string(12, '.')), 1000u);
        const int32_t index = addSketchRoom(map, 1, 1, 10, 10, c.kind);
        map.rooms[static_cast<size_t>(index)].templateIndex = c.templ;
        Scene s(std::move(map));
        const Room& room = s.map.rooms[static_cast<size_t>(index)];
        const Capture cap = capture(s.world, [&] { s.art.drawRoom(s.view(1.0f), room, index); });
        EXPECT_EQ(cap.hasColour(safetyLine), c.line);
        EXPECT_EQ(countRgb(cap, 0xff2e3accu) > 0, c.landing);
        EXPECT_EQ(cap.hasColour(0xff2e2424u), c.hatches);
        // The room starts at cell 1, so its label sits 34 units inside its corner: 40 + 34 = 74.
        EXPECT_EQ(endsWith(cap, textCapture(s.world, "FR 20", 74.0f, 74.0f)), c.line) << "room 0 is frame 20";
        if (!c.line && !c.landing && !c.hatches) {
            EXPECT_EQ(cap.count(), 0);
        }
        // The hull number is drawn first, so its vertices must form the start of the capture.
        if (c.kind == RoomStart) {
            // The hull number, 1000 mod 89 + 10 = 31, centred in the room, 150 high at most.
            const Capture number =
                capture(s.world, [&] { drawTextCentered("31", 240.0f, 240.0f - 75.0f, 150.0f, withAlpha(WarshipArt::kRoomWhite, 0.1f)); });
            ASSERT_LE(number.vertices.size(), cap.vertices.size());
            EXPECT_EQ(std::memcmp(number.vertices.data(), cap.vertices.data(), number.vertices.size() * sizeof(Vertex2D)), 0);
        }
    }
}

TEST(WarshipRooms, TheFrameNumberFollowsTheRoomIndex) {
    TileMap map = warship_test::sketch(std::vector<std::string>(4, std::string(4, '.')));
    addSketchRoom(map, 0, 0, 4, 4, RoomMain);
    map.rooms[0].templateIndex = 1;
    Scene s(std::move(map));
    struct Case {
        int32_t index;
        const char* label;
    };
    // The cases fit (20 + 37 × index) mod 160, wrapped to be non-negative: index 5 gives 205 − 160
    // = 45, 160 wraps back to 20, and -1 gives 143.
    for (const Case c : {Case{0, "FR 20"}, Case{1, "FR 57"}, Case{5, "FR 45"}, Case{4, "FR 168"}, Case{160, "FR 20"}, Case{-1, "FR 143"}}) {
        const Capture cap = capture(s.world, [&] { s.art.drawRoom(s.view(), s.map.rooms[0], c.index); });
        // The room sits at the origin, so the label starts 34 units in on each axis.
        EXPECT_TRUE(endsWith(cap, textCapture(s.world, c.label, 34.0f, 34.0f))) << c.index << " " << c.label;
    }
}

}  // namespace
