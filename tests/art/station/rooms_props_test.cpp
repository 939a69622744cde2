// Room markings (stencilled names, the reactor and the secret room's hexagram) and the props as
// station furniture.
#include <climits>
#include <cmath>
#include <string>

#include "render/font.h"
#include "tests/art/station/station_scene.h"

namespace {

using art::StationArt;
using station_test::boxOf;
using station_test::ColourBox;
using station_test::countRgb;
using station_test::Scene;
using testing_support::addSketchRoom;
using testing_support::sketchMap;

// Label text is found by this exact colour, alpha included, so any change to the stencil's tint or
// opacity fails every label check below.
const Color kLabel = withAlpha(0xffe8d6c9u, 0.16f);

// Builds a bare Room with only its rectangle, kind and template set; by default it is a 4 x 4 room
// at the origin.
Room roomOf(uint8_t kind, uint8_t templateIndex, int32_t x = 0, int32_t y = 0, int32_t w = 4, int32_t h = 4) {
    Room r;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.kind = kind;
    r.templateIndex = templateIndex;
    return r;
}

// The name comes from the kind and, for main rooms, the template. Start rooms carry the map's
// level, and side rooms a two-digit index. Main rooms get a prefix, a hyphen and a two-digit
// index. The secret room gets an empty string.
TEST(StationRooms, EveryRoomButTheSecretOneIsNamedByItsKind) {
    TileMap map;
    map.level = 6;
    struct Case {
        uint8_t kind;
        uint8_t templateIndex;
        int32_t index;
        int32_t level;
        const char* text;
    };
    // The INT_MIN rows check that the number is printed whole with its sign, so a main room's
    // hyphen and the minus sit side by side. Padding to two digits never cuts a longer number such
    // as 104.
    const Case cases[] = {
        {RoomStart, 0, 0, 6, "DOCK 6"},         {RoomStart, 0, 0, 16, "DOCK 16"},
        {RoomSide, 2, 3, 6, "STORES 03"},       {RoomSide, 2, 12, 6, "STORES 12"},
        {RoomSecret, 0, 9, 6, ""},              {RoomLast, 1, 8, 6, "REACTOR"},
        {RoomMain, 7, 5, 6, "SCI-05"},          {RoomMain, 0, 3, 6, "HAB-03"},
        {RoomMain, 4, 104, 6, "CREW-104"},      {RoomMain, 1, INT_MIN, 6, "CARGO--2147483648"},
        {RoomStart, 0, 0, INT_MIN, "DOCK -2147483648"},
    };
    for (const Case& c : cases) {
        // The level is read from the map rather than the room, so it is set case by case. The
        // index is passed apart from the room.
        map.level = c.level;
        EXPECT_STREQ(art::station::roomLabel(map, roomOf(c.kind, c.templateIndex), c.index).text, c.text);
    }
}

// labelColumn finds the first run of at least as many cells as its last argument (3 here) with no
// prop, pit or coolant. In "..P..." the run before the prop is two long, so the label moves to
// column 3. "..." fits exactly and ".." does not.
TEST(StationRooms, TheLabelTakesTheLeftmostRunOfPlainDeckInTheBottomRow) {
    struct Case {
        const char* bottom;  // the room's bottom row: '.' deck, 'P' a prop on deck, 'o' pit, '~' coolant
        int32_t column;      // -1: nowhere
    };
    const Case cases[] = {
        {"..P...", 3}, {"......", 0}, {".o....", 2}, {"..~...", 3}, {"P.P.P.", -1}, {"..o.~.", -1}, {"...", 0}, {"..", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        std::string row(c.bottom);
        // Props are not tiles: the sketch gets plain deck where the case shows 'P', and the props
        // are added to the bottom row afterwards.
        for (char& ch : row) ch = ch == 'P' ? '.' : ch;
        TileMap map = sketchMap({std::string(row.size(), '.'), row}, station_test::kStationLevel);
        for (int32_t i = 0; i < static_cast<int32_t>(row.size()); ++i)
            if (c.bottom[i] == 'P') map.addProp(i, 1, 0);
        const Room room = roomOf(RoomMain, 0, 0, 0, static_cast<int32_t>(row.size()), 2);
        EXPECT_EQ(art::station::labelColumn(map, room, 3), c.column);
    }

    // Drawn 8 units in from that cell's left edge and 15 below the bottom row's top.
    Scene s(sketchMap({"......", ".#.#.."}, station_test::kStationLevel));
    // The side room is index 0, so its label reads STORES 00. With walls at columns 1 and 3 of the
    // bottom row, the only run two cells long starts at column 4.
    addSketchRoom(s.map, 0, 0, 6, 2, RoomSide);
    // Pins the label to two cells (1 + floor(width / 40)), which is why a two-cell run is enough
    // and the expected column is 4.
    ASSERT_EQ(1 + static_cast<int32_t>(textWidth("STORES 00", 13.0f) / 40.0f), 2);
    const ArtView v = s.view();
    const ColourBox text = boxOf(capture(s.world, [&] { s.art.drawRoom(v, s.map.rooms[0], 0); }), kLabel);
    ASSERT_GT(text.count, 0);
    // The left edge lands between 8 and 10 units in, leaving room for where the first glyph's
    // strokes begin.
    EXPECT_GE(text.x0, 4 * 40.0f + 8.0f);
    EXPECT_LT(text.x0, 4 * 40.0f + 10.0f);
    EXPECT_GE(text.y0, 40.0f + 15.0f);
    EXPECT_LT(text.y1, 40.0f + 15.0f + 13.0f + 0.01f);
}

// Each expected radius is 0.4 of the room's shorter side at 40 units a cell, held to at most 230.
// A 10 x 6 room gives 240 x 0.4 = 96; a 15 x 15 room gives 600 x 0.4 = 240, cut to 230.
TEST(StationRooms, TheReactorRingFitsTheRoomUpTo230UnitsAndItsLightsChaseClockwise) {
    struct Size {
        int32_t w, h;
        float radius;
    };
    for (const Size& s : {Size{4, 4, 64.0f}, Size{10, 6, 96.0f}, Size{15, 15, 230.0f}, Size{40, 20, 230.0f}}) {
        EXPECT_EQ(art::station::reactorRadius(roomOf(RoomLast, 0, 0, 0, s.w, s.h)), s.radius) << s.w << " x " << s.h;
    }
    struct Lamp {
        int32_t k;
        float t;
        float level;
    };
    // At t = 0 lamp 0 is full, its neighbours 1 and 15 are at 0.75, and lamps further off sit at
    // the 0.25 floor. The lit lamp moves one place every 1/9 s, so after 16/9 s the chase is back
    // at lamp 0.
    const Lamp lamps[] = {
        {0, 0.0f, 1.0f},        {3, 0.0f, 0.25f},         {13, 0.0f, 0.25f},  {1, 0.0f, 0.75f},
        {15, 0.0f, 0.75f},      {8, 0.0f, 0.25f},         {1, 1.0f / 9.0f, 1.0f}, {0, 16.0f / 9.0f, 1.0f},
    };
    for (const Lamp& l : lamps) EXPECT_NEAR(art::station::chaseLampLevel(l.k, l.t), l.level, 1e-4f) << l.k << " at " << l.t;

    // The ring sits on the room's centre, halves kept.
    Scene s(sketchMap(std::vector<std::string>(12, std::string(12, '.')), station_test::kStationLevel));
    // A 5 x 4 reactor at (2, 3) has its centre at (2 + 2.5) x 40 = 180 and (3 + 2) x 40 = 200, so
    // the odd width's half cell must not be truncated. Its shorter side gives the 64-unit radius,
    // and the ring's outer edge lies 1.5 units beyond it.
    const Room reactor = roomOf(RoomLast, 0, 2, 3, 5, 4);
    const ArtView v = s.view();
    const ColourBox ring = boxOf(capture(s.world, [&] { s.art.drawRoom(v, reactor, 1); }), withAlpha(0xff3d4affu, 0.2f));
    ASSERT_GT(ring.count, 0);
    EXPECT_NEAR(ring.centre().x, 180.0f, 0.05f);
    EXPECT_NEAR(ring.centre().y, 200.0f, 0.05f);
    EXPECT_NEAR(ring.x1 - ring.x0, 2.0f * (64.0f + 1.5f), 0.05f);
}

// The hexagram's size is fixed. At both room sizes and both clock values, the farthest drawn point
// lies 236 units from the room's centre, and no label colour appears.
TEST(StationRooms, TheSecretRoomShowsTheSameHexagramWhateverItsSizeAndNoName) {
    Scene s(sketchMap(std::vector<std::string>(24, std::string(24, '.')), station_test::kStationLevel));
    for (const int32_t size : {3, 20}) {
        SCOPED_TRACE(size);
        const Room secret = roomOf(RoomSecret, 0, 2, 2, size, size);
        const Vec2 centre{40.0f * (2.0f + size / 2.0f), 40.0f * (2.0f + size / 2.0f)};
        for (const float t : {0.0f, 3.3f}) {
            const ArtView v = s.view(t);
            const Capture cap = capture(s.world, [&] { s.art.drawRoom(v, secret, 4); });
            EXPECT_FALSE(cap.hasColour(kLabel));
            // The corner lights' glows reach 26 past the 210-unit corners.
            EXPECT_NEAR(cap.reach(centre), 236.0f, 0.1f);
        }
    }
}

// Draws one prop at column 1 of a three-cell deck. draw clears sparkSpots before each capture, so
// afterwards the list holds only that drawing's sparks.
class StationProps : public ::testing::Test {
protected:
    StationProps() : scene(sketchMap({"..."}, station_test::kStationLevel)) {}
    void SetUp() override { setRenderBackend(nullptr); }

    Capture draw(uint8_t kind, uint32_t h, float t = 0.0f) {
        Prop p;
        p.col = 1;
        p.row = 0;
        p.kind = kind;
        const ArtView v = scene.view(t);
        scene.world.sparkSpots.clear();
        return capture(scene.world, [&] { scene.art.drawProp(v, p, h); });
    }

    Scene scene;
};

constexpr Color kGreen = 0xff9aff5bu;
constexpr Color kRed = 0xff3d4affu;

// Each added offset isolates one input. Adding 6144 = 6 x 1024 leaves h mod 6, bits 4 to 6 and
// bits 9 and 10 alike. Adding 96 = 0x60 changes bits 5 and 6, while 96 mod 6 = 0 keeps the colour.
// Adding 1 changes h mod 6 without carrying into bit 4 for any listed h.
TEST_F(StationProps, ACratesLookFollowsItsHashAndItsLightIsRedOnlyWithBitsNineAndTenClear) {
    for (const uint32_t h : {0x000u, 0x200u, 0x400u, 0x600u, 0x1005u}) {
        SCOPED_TRACE(h);
        const Capture cap = draw(0, h);
        const bool red = (h & 0x600u) == 0;
        EXPECT_EQ(cap.hasColour(kRed), red);
        EXPECT_EQ(cap.hasColour(kGreen), !red);
        // Colour from h mod 6, shade from bits 4 to 6: adding 6 x 2^10 changes neither.
        EXPECT_TRUE(cap.sameAs(draw(0, h + 6144u)));
        EXPECT_FALSE(cap.sameAs(draw(0, h + 96u))) << "bits 4 to 6 set the shade";
        EXPECT_FALSE(cap.sameAs(draw(0, h + 1u))) << "h mod 6 sets the colour";
    }
}

// h = 12 draws the empty locker and h = 13 the full one. The full locker's two green quads (12
// vertices) show at every sampled time, so its lamp is steady.
TEST_F(StationProps, OneLockerInSixIsEmptyWithItsLampBlinkingRed) {
    const Color hanger = 0xff87766bu;
    const Color suit = 0xffece6e2u;
    const Color dimRed = scaleColor(kRed, 0.3f);
    // h = 12: empty, its lamp lit from 0.8 s to 1.8 s of every 2 s.
    const Capture on = draw(3, 12, 1.0f);
    EXPECT_TRUE(on.hasColour(hanger));
    EXPECT_FALSE(on.hasColour(suit));
    EXPECT_TRUE(on.hasColour(kRed));
    const Capture off = draw(3, 12, 0.0f);
    EXPECT_TRUE(off.hasColour(dimRed));
    EXPECT_FALSE(off.hasColour(kRed));
    for (const float t : {0.0f, 0.5f, 1.3f}) {
        const Capture full = draw(3, 13, t);
        EXPECT_TRUE(full.hasColour(suit));
        EXPECT_FALSE(full.hasColour(hanger));
        EXPECT_FALSE(full.hasColour(dimRed));
        EXPECT_EQ(boxOf(full, kGreen).count, 6 + 6) << "the steady lamp and the chest light";
    }
}

TEST_F(StationProps, AFaultyConsoleDropsOutAndSparksTheOthersNeverDimBelowSixTenths) {
    // The projector's emitter is the first thing drawn in its light's colour.
    auto emitterAlpha = [](const Capture& cap) {
        // The first vertex with the light's red, green and blue bytes, at any alpha, is taken as
        // the emitter.
        for (const Vertex2D& v : cap.vertices)
            if (v.r == 0x5c && v.g == 0xe1 && v.b == 0xff) return static_cast<float>(v.a) / 255.0f;
        return -1.0f;
    };
    for (const uint32_t h : {3u, 31u, 300u, 7u, 13u, 4u}) {
        SCOPED_TRACE(h);
        const bool faulty = h % 3u == 0;
        float lowest = 1.0f;
        for (int32_t i = 0; i < 400; ++i) {
            const Capture cap = draw(4, h, 0.037f * static_cast<float>(i));
            lowest = std::min(lowest, emitterAlpha(cap) / 0.9f);
            EXPECT_EQ(scene.world.sparkSpots.size(), faulty ? 1u : 0u);
        }
        if (faulty)
            EXPECT_LT(lowest, 0.26f);
        else
            EXPECT_GT(lowest, 0.59f);
    }
}

// Hashes 0 to 3 light one to four green lamps of one quad each. Kinds 1, 6, 7, 8 and 200 draw
// exactly what kind 5 draws for the same hash and time, so they fall back to the planter.
TEST_F(StationProps, PlantersLightOneToFourLampsAndTakeEveryUnknownKind) {
    for (uint32_t h = 0; h < 4; ++h) EXPECT_EQ(boxOf(draw(5, h), kGreen).count, 6 * static_cast<int32_t>(h + 1)) << h;
    const Capture planter = draw(5, 77, 1.5f);
    EXPECT_TRUE(planter.hasColour(0xffff5ce6u));
    for (const uint8_t kind : {1, 6, 7, 8, 200}) EXPECT_TRUE(draw(kind, 77, 1.5f).sameAs(planter)) << int(kind);
}

}  // namespace
