// The colony's tile looks and their shared helpers: hull corners, hazard stripes, what a prop on
// a floor cell hides, corridor lamps and markers, the blinking jamb lamps, and the rock field's
// outline against open space.
#include <algorithm>

#include "game/level_generator.h"
#include "tests/art/asteroid/asteroid_fixture.h"

namespace {

using art::AsteroidArt;
using asteroid_test::addRoom;
using testing_support::sketchMap;

class AsteroidTiles : public asteroid_test::AsteroidFixture {};

constexpr int32_t kQuad = 6;  // vertices of a rectangle or quad

TEST_F(AsteroidTiles, HullCornersAreTheLitWallsWithVoidOnTwoTouchingSides) {
    TileMap map = sketchMap({
                                "  #  ",
                                "##.##",
                                "#...#",
                                "#...#",
                                "#####",
                            },
                            10);
    addRoom(map, 1, 1, 3, 3, RoomSide);
    analyse(map);
    struct Case {
        int32_t c, r, code;
        const char* what;
    };
    const Case cases[] = {
        {0, 1, 0, "void above and left"}, {4, 1, 1, "void above and right"}, {0, 4, 2, "void below and left"},
        {4, 4, 3, "void below and right"}, {2, 4, -1, "void below only"},    {2, 0, -1, "void on opposite sides"},
        {2, 2, -1, "not a wall"},
    };
    for (const Case& k : cases) EXPECT_EQ(art.wallCorner(map, k.c, k.r), k.code) << k.what;

    // A corner of a dark room's wall is no hull corner.
    TileMap dark = sketchMap({"###", "#.#", "###"}, 10);
    addRoom(dark, 1, 1, 1, 1, RoomMain, 1);
    AsteroidArt other;
    other.analyseLevel(viewOf(dark, Vec2{60.0f, 60.0f}));
    EXPECT_EQ(other.infoAt(0, 0).wallKind, 3);
    EXPECT_EQ(other.wallCorner(dark, 0, 0), -1);
}

TEST_F(AsteroidTiles, HazardStripesFillTheirRunEveryTenUnits) {
    struct Case {
        float w, h;
        bool alongX;
        int32_t stripes;
    };
    // Slant 0.6 of the short side; a stripe fits while its far end stays on the panel.
    const Case cases[] = {
        {12.0f, 40.0f, false, 3},  // a sealed corridor end: o = 0, 10, 20
        {32.0f, 5.0f, true, 3},    // the hull face's panel
        {30.0f, 10.0f, true, 2},   // a jamb's panel: 30 - 6 - 6 leaves o = 0, 10
        {5.0f, 40.0f, true, 0},    // shorter than its own slant
    };
    for (const Case& k : cases) {
        clearDrawing();
        AsteroidArt::drawHazardStripes(100.0f, 200.0f, k.w, k.h, k.alongX, 1.0f);
        EXPECT_EQ(vertexCount(), kQuad * (1 + k.stripes)) << k.w << " x " << k.h;
        EXPECT_TRUE(drew(0xFF1A1615u));
        EXPECT_EQ(drew(0xFF2EB0FFu), k.stripes > 0);
    }
}

// A lit 12 x 12 side room with floor everywhere; the cells' hashes pick their details.
class AsteroidFloors : public AsteroidTiles {
protected:
    void SetUp() override {
        AsteroidTiles::SetUp();
        std::vector<std::string> rows(14, std::string(14, '#'));
        for (int32_t r = 1; r <= 12; ++r) rows[static_cast<size_t>(r)].replace(1, 12, 12, '.');
        map = sketchMap(rows, 10);
        addRoom(map, 1, 1, 12, 12, RoomSide);
        map.mainPath = {0};
        analyse(map);
    }

    // The first room cell whose hash under the salt meets the test.
    template <typename Test>
    bool findCell(uint32_t salt, Test test, int32_t& col, int32_t& row) const {
        for (row = 1; row <= 12; ++row)
            for (col = 1; col <= 12; ++col)
                if (test(hash3(col, row, static_cast<int32_t>(map.seed ^ salt)))) return true;
        return false;
    }

    int32_t floorVertices(const TileMap& m, int32_t col, int32_t row) {
        clearDrawing();
        art.drawFloor(viewOf(m, Vec2{}), col, row);
        return vertexCount();
    }

    TileMap map;
};

TEST_F(AsteroidFloors, APropHidesThePlatingsVentGrate) {
    int32_t col = 0;
    int32_t row = 0;
    // A vent grate (detail 2) and no boot prints in the dust.
    ASSERT_TRUE(findCell(0xD0u, [](uint32_t f) { return f % 20u == 2 && (f >> 8) % 3u != 0; }, col, row));
    ASSERT_EQ(art.infoAt(col, row).zone, 1);
    const int32_t bare = floorVertices(map, col, row);
    TileMap withProp = map;
    withProp.addProp(col, row, 0);
    EXPECT_EQ(bare - floorVertices(withProp, col, row), kQuad * 6) << "the grate and its five slats";
}

TEST_F(AsteroidFloors, OnBareRockAPropHidesTheCraterButNotThePebbles) {
    // The same room unlit: a main-path room at an odd path position.
    map.rooms[0].kind = RoomMain;
    map.rooms[0].pathIndex = 1;
    art = AsteroidArt{};
    analyse(map);
    int32_t col = 0;
    int32_t row = 0;
    ASSERT_TRUE(findCell(0xA3u, [](uint32_t v) { return (v >> 20) % 24u == 0; }, col, row));
    ASSERT_EQ(art.infoAt(col, row).zone, 2);
    const int32_t bare = floorVertices(map, col, row);
    TileMap withProp = map;
    withProp.addProp(col, row, 0);
    const int32_t covered = floorVertices(withProp, col, row);
    EXPECT_LT(covered, bare - 100) << "five ellipses of the crater";
    EXPECT_GE(covered, 2 * 3 + 6 * kQuad) << "the ground and the three pebbles stay";
}

// A three-lane horizontal corridor from a lit start room to a room of the given kind, and a
// one-lane corridor below it to a lit side room.
TileMap corridors(uint8_t farKind, int32_t farPath) {
    TileMap map = sketchMap({
                                "#############",
                                "#..#######..#",
                                "#...........#",
                                "#...........#",
                                "#...........#",
                                "#..#######..#",
                                "#..#######..#",
                                "#...........#",
                                "#..#######..#",
                                "#############",
                            },
                            10);
    addRoom(map, 1, 1, 2, 8, RoomStart, 0);
    addRoom(map, 10, 1, 2, 5, farKind, farPath);
    addRoom(map, 10, 6, 2, 3, RoomSide);
    map.corridors.push_back(Corridor{3, 2, 7, 3});
    map.corridors.push_back(Corridor{3, 7, 7, 1});
    map.mainPath = {0, 1};
    return map;
}

TEST_F(AsteroidTiles, CorridorsTowardASecretRoomGlowPinkAndPointTheWay) {
    for (const bool secret : {false, true}) {
        const TileMap map = corridors(secret ? RoomSecret : RoomSide, -1);
        AsteroidArt a;
        a.analyseLevel(viewOf(map, Vec2{260.0f, 200.0f}));
        SCOPED_TRACE(secret);
        // Side lanes: lamp strips with their lamps.
        clearDrawing();
        a.drawFloor(viewOf(map, Vec2{}, 0.0f), 5, 2);
        EXPECT_TRUE(drew(0xFF655850u));
        EXPECT_EQ(drew(0xFFFF6CB5u), secret);
        EXPECT_EQ(drew(0xFFFFE67Fu), !secret);
        // Centre lane: the walkway, with the marker on even columns only.
        for (const int32_t col : {4, 5}) {
            clearDrawing();
            a.drawFloor(viewOf(map, Vec2{}), col, 3);
            EXPECT_TRUE(drew(0xFF201A16u));
            EXPECT_FALSE(drew(0xFF655850u)) << "no lamp strip on the centre lane";
            EXPECT_EQ(drew(0xFFFF6CB5u), secret && col % 2 == 0) << col;
        }
    }
    // The one-lane corridor has only its centre lane.
    const TileMap map = corridors(RoomSide, -1);
    analyse(map);
    for (int32_t col = 3; col <= 9; ++col) {
        clearDrawing();
        art.drawFloor(viewOf(map, Vec2{}), col, 7);
        EXPECT_TRUE(drew(0xFF201A16u)) << col;
        EXPECT_FALSE(drew(0xFF655850u)) << col;
    }
}

TEST_F(AsteroidTiles, JambsTowardADarkRoomBlinkRedBehindHazardStripes) {
    const TileMap map = corridors(RoomMain, 1);  // the far room is dark
    analyse(map);
    ASSERT_EQ(art.infoAt(9, 1).wallKind, 5);
    ASSERT_EQ(art.infoAt(9, 1).endLight, 2);
    // (col + row) & 3 = 2 starts this jamb 0.26 into its cycle; the lamp is on below 0.55.
    struct Case {
        float clock;
        bool on;
    };
    for (const Case k : {Case{0.0f, true}, Case{0.15f, true}, Case{0.2f, false}, Case{0.4f, false}, Case{0.5f, true}}) {
        clearDrawing();
        art.drawWall(viewOf(map, Vec2{}, k.clock), 9, 1);
        SCOPED_TRACE(k.clock);
        EXPECT_TRUE(drew(0xFF2EB0FFu)) << "hazard stripes";
        EXPECT_EQ(drew(0xFF3D4AFFu), k.on);
        EXPECT_EQ(drew(scaleColor(0xFF3D4AFFu, 0.3f)), !k.on);
        EXPECT_EQ(world.deferredGlows.size(), k.on ? 1u : 0u);
    }
    // Toward the lit start room the lamp is green and always on.
    for (const float clock : {0.0f, 0.2f, 0.4f}) {
        clearDrawing();
        art.drawWall(viewOf(map, Vec2{}, clock), 3, 1);
        EXPECT_TRUE(drew(0xFF9AFF5Cu)) << clock;
        EXPECT_FALSE(drew(0xFF2EB0FFu)) << clock;
    }
}

TEST_F(AsteroidTiles, WallsShowTheirFaceOnlyAboveOpenCells) {
    const TileMap map = corridors(RoomMain, 1);
    analyse(map);
    struct Case {
        int32_t c, r;
        uint8_t kind;
        Color mark;  // a colour only the expected face has
        bool drawn;
        const char* what;
    };
    const Case cases[] = {
        {5, 1, 4, 0xFF38302Au, true, "corridor wall, odd column: a lamp on its face"},
        {4, 1, 4, 0xFF554A43u, true, "corridor wall, even column: a pilaster"},
        {5, 1, 4, 0xFF554A43u, false, "no pilaster on an odd column"},
        {5, 6, 4, 0xFF665A52u, true, "corridor wall above the lower corridor"},
        {5, 5, 4, 0xFF665A52u, false, "corridor wall below a corridor, a wall below it"},
        {1, 0, 1, 0xFF6F625Au, true, "hull above the lit room shows its face"},
        {0, 2, 1, 0xFF6F625Au, false, "hull beside the room: nothing open below"},
        {11, 0, 3, 0xFF2C3134u, true, "dark room's top wall: a rock face"},
        {12, 2, 3, 0xFF2C3134u, false, "dark room's side wall"},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(art.infoAt(k.c, k.r).wallKind, k.kind) << k.what;
        clearDrawing();
        art.drawWall(viewOf(map, Vec2{}), k.c, k.r);
        EXPECT_GT(vertexCount(), 0) << k.what;
        EXPECT_EQ(drew(k.mark), k.drawn) << k.what;
    }
}

TEST_F(AsteroidTiles, TheRockFieldIsTracedAgainstSpaceWithARimOnlyOnItsOutline) {
    const TileMap map = generateLevel(1234, 10, GeneratorOptions{});
    analyse(map);
    // Walk left from the level's left edge on some row: solid rock, then the fray with its rim
    // (tiles share their corners, so the outline must cross some tile), then open space, at the
    // latest where the grids end.
    const int32_t row = map.height / 2;
    int32_t edge = 0;
    while (edge < map.width && map.tileAt(edge, row) == TileVoid) ++edge;
    ASSERT_LT(edge, map.width);
    const Color rim = 0xFF7F878Au;
    bool sawRim = false;
    bool sawNothing = false;
    for (int32_t col = edge - 1; col >= -19; --col) {
        clearDrawing();
        art.drawVoid(viewOf(map, Vec2{}), col, row);
        if (col == edge - 1) {
            EXPECT_GT(vertexCount(), 0);
            EXPECT_FALSE(drew(rim)) << "next to the level the rock is solid";
        }
        sawRim = sawRim || drew(rim);
        sawNothing = sawNothing || vertexCount() == 0;
    }
    EXPECT_TRUE(sawRim) << "the fray toward space has a rim";
    EXPECT_TRUE(sawNothing) << "far out lies open space";
    clearDrawing();
    art.drawVoid(viewOf(map, Vec2{}), -500, 20);
    EXPECT_EQ(vertexCount(), 0);
}

}  // namespace
