// The colony's larger pieces: room decorations by light and kind, the landing pad and its lander
// through the cycle, installations off the ground, the glass sheen and the planet.
#include <algorithm>
#include <cmath>

#include "tests/art/asteroid/asteroid_fixture.h"

namespace {

using art::AsteroidArt;
using asteroid_test::addRoom;
using testing_support::sketchMap;

class AsteroidScene : public asteroid_test::AsteroidFixture {
protected:
    // A 5 x 5 start room walled in at the middle of a 21 x 21 map; the landing pad lands at
    // cells (8, 0) to (12, 4), its centre at (420, 100).
    void padLevel() {
        std::vector<std::string> rows(21, std::string(21, ' '));
        for (int32_t r = 7; r <= 13; ++r)
            for (int32_t c = 7; c <= 13; ++c)
                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = r == 7 || r == 13 || c == 7 || c == 13 ? '#' : '.';
        map = sketchMap(rows, 10);
        addRoom(map, 8, 8, 5, 5, RoomStart, 0);
        map.mainPath = {0};
        analyse(map);
        ASSERT_GE(art.padIndex, 0);
    }

    const AsteroidArt::SurfaceItem& pad() const { return art.items[static_cast<size_t>(art.padIndex)]; }

    TileMap map;
};

constexpr Color kRail = 0xFF6F625Au;
constexpr Color kLanderHull = 0xFF3EA1C9u;

TEST_F(AsteroidScene, DarkRoomsShowOnlyTracksAndPrintsLitRoomsTheirFrame) {
    std::vector<std::string> rows(12, std::string(12, '#'));
    for (int32_t r = 1; r <= 10; ++r) rows[static_cast<size_t>(r)].replace(1, 10, 10, '.');
    for (const uint8_t kind : {RoomStart, RoomMain, RoomLast}) {
        for (const int32_t path : {0, 1}) {
            TileMap m = sketchMap(rows, 10);
            addRoom(m, 1, 1, 10, 10, kind, path);
            const bool lit = kind != RoomMain || path == 0;
            clearDrawing();
            art.drawRoom(viewOf(m, Vec2{}), m.rooms[0], 0);
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(path));
            EXPECT_EQ(drew(kRail), lit);
            EXPECT_EQ(drew(0xFF808A8Eu), !lit) << "tyre tread";
            EXPECT_EQ(drew(0xFF2EB0FFu), lit && kind == RoomLast) << "running lights of the landing circle";
        }
    }
}

TEST_F(AsteroidScene, ALitRoomWithItsLightsOutKeepsItsFrameButNoCeilingLights) {
    std::vector<std::string> rows(12, std::string(12, '#'));
    for (int32_t r = 1; r <= 10; ++r) rows[static_cast<size_t>(r)].replace(1, 10, 10, '.');
    TileMap m = sketchMap(rows, 10);
    addRoom(m, 1, 1, 10, 10, RoomSide);
    clearDrawing();
    art.drawRoom(viewOf(m, Vec2{}), m.rooms[0], 0);
    EXPECT_EQ(world.deferredGlows.size(), 2u * 2u) << "10 / 5 across, 10 / 4 down";
    m.rooms[0].dark = 1;
    clearDrawing();
    art.drawRoom(viewOf(m, Vec2{}), m.rooms[0], 0);
    EXPECT_TRUE(drew(kRail));
    EXPECT_TRUE(world.deferredGlows.empty());
}

TEST_F(AsteroidScene, TheTyreTrackAndBootTrailSkipCellsThatAreNotBareFloor) {
    // A dark room whose floor is all pits: nothing of the track or the trail shows.
    std::vector<std::string> rows(12, std::string(12, '#'));
    for (int32_t r = 1; r <= 10; ++r) rows[static_cast<size_t>(r)].replace(1, 10, 10, 'o');
    TileMap m = sketchMap(rows, 10);
    addRoom(m, 1, 1, 10, 10, RoomMain, 1);
    clearDrawing();
    art.drawRoom(viewOf(m, Vec2{}), m.rooms[0], 0);
    EXPECT_EQ(vertexCount(), 0);
}

TEST_F(AsteroidScene, ThePadShowsItsLanderOnlyWhileItStandsThere) {
    padLevel();
    const Vec2 c{420.0f, 100.0f};
    struct Case {
        int32_t phase;
        bool lander;
        size_t lampGlows;
    };
    // At clock 0: all twelve lamps blink together while the lander stands; otherwise the chase
    // lights lamps 0 and 11 (the running pair straddles the ring's start).
    for (const Case k : {Case{0, true, 12}, Case{1, false, 2}, Case{2, false, 2}, Case{3, false, 2}}) {
        art.padPhase = k.phase;
        art.padTime = 1.0f;
        clearDrawing();
        art.drawSurfaceItem(viewOf(map, c, 0.0f), pad());
        SCOPED_TRACE(k.phase);
        EXPECT_EQ(drew(kLanderHull), k.lander);
        ASSERT_EQ(world.deferredGlows.size(), k.lampGlows);
        if (k.lampGlows == 2) {
            EXPECT_NEAR(world.deferredGlows[0].centre.x, c.x + 84.0f, 1e-3f);
            EXPECT_NEAR(world.deferredGlows[0].centre.y, c.y, 1e-3f);
            EXPECT_NEAR(world.deferredGlows[1].centre.x, c.x + 84.0f * std::cos(kTwoPi * 11.0f / 12.0f), 1e-3f);
            EXPECT_NEAR(world.deferredGlows[1].centre.y, c.y + 84.0f * std::sin(kTwoPi * 11.0f / 12.0f), 1e-3f);
        }
    }
    // Off the ground an installation is never drawn.
    AsteroidArt::SurfaceItem floating = pad();
    floating.ground = 0.89f;
    clearDrawing();
    art.drawSurfaceItem(viewOf(map, c), floating);
    EXPECT_EQ(vertexCount(), 0);
}

TEST_F(AsteroidScene, TheLanderFliesInTheOverlayAndFadesOutHighUp) {
    padLevel();
    map.rooms[0].dark = 1;  // no sheen over the room, only the lander
    const Vec2 c{420.0f, 100.0f};
    struct Case {
        int32_t phase;
        float time;
        bool drawn;
    };
    const Case cases[] = {
        {0, 1.0f, false},  // on the pad: drawn over the tiles, not here
        {1, 3.5f, true},   // 65 units up
        {1, 7.0f, false},  // 260 up: faded out
        {3, 0.0f, false},  // landing starts out of sight
        {3, 4.0f, true},
        {2, 1.0f, false},
    };
    for (const Case& k : cases) {
        art.padPhase = k.phase;
        art.padTime = k.time;
        clearDrawing();
        art.drawOverlay(viewOf(map, c));
        EXPECT_EQ(drew(kLanderHull), k.drawn) << k.phase << " at " << k.time;
        EXPECT_EQ(transformDepth(), 0);
    }
    // Without a pad no lander in any phase.
    art.padIndex = -1;
    for (const int32_t phase : {1, 3}) {
        art.padPhase = phase;
        art.padTime = 3.5f;
        clearDrawing();
        art.drawOverlay(viewOf(map, c));
        EXPECT_EQ(vertexCount(), 0);
    }
}

TEST_F(AsteroidScene, OnlyLitRoomsWithTheirLightsOnGetTheGlassSheen) {
    std::vector<std::string> rows(8, std::string(8, '#'));
    for (int32_t r = 1; r <= 6; ++r) rows[static_cast<size_t>(r)].replace(1, 6, 6, '.');
    struct Case {
        uint8_t kind;
        int32_t path;
        uint8_t dark;
        bool sheen;
    };
    for (const Case k : {Case{RoomSide, -1, 0, true}, Case{RoomSide, -1, 1, false}, Case{RoomMain, 2, 0, true},
                         Case{RoomMain, 3, 0, false}}) {
        TileMap m = sketchMap(rows, 10);
        addRoom(m, 1, 1, 6, 6, k.kind, k.path);
        m.rooms[0].dark = k.dark;
        AsteroidArt a;
        a.analyseLevel(viewOf(m, Vec2{160.0f, 160.0f}));
        a.padIndex = -1;
        clearDrawing();
        a.drawOverlay(viewOf(m, Vec2{160.0f, 160.0f}));
        EXPECT_EQ(vertexCount() > 0, k.sheen) << int(k.kind) << " " << k.path << " " << int(k.dark);
        // Out of sight, no sheen either.
        clearDrawing();
        a.drawOverlay(viewOf(m, Vec2{5000.0f, 160.0f}));
        EXPECT_EQ(vertexCount(), 0);
    }
}

TEST_F(AsteroidScene, ThePlanetStandsWhereTheAnalysisPutItAndLeavesWhenFarOff) {
    padLevel();
    const Color ocean = 0xFF964C1Cu;
    clearDrawing();
    art.drawUnderlay(viewOf(map, art.planetAnchor));
    ASSERT_TRUE(drew(ocean));
    // The ocean's first disc is centred on planetPos times the screen.
    const DrawList& list = screenDrawList();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int32_t i = 0; i < list.vertexCount; ++i) {
        const Vertex2D& v = list.vertices[i];
        if (v.r != colorRed(ocean) || v.g != colorGreen(ocean) || v.b != colorBlue(ocean)) continue;
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR((minX + maxX) * 0.5f, art.planetPos.x * asteroid_test::kScreenW, 0.5f);
    EXPECT_NEAR((minY + maxY) * 0.5f, art.planetPos.y * asteroid_test::kScreenH, 0.5f);
    EXPECT_NEAR(maxY - minY, 2.0f * 0.075f * asteroid_test::kScreenH, 1.0f);

    // It drifts by 0.03 of the camera's travel: 100000 units on it is far off screen.
    clearDrawing();
    art.drawUnderlay(viewOf(map, Vec2{art.planetAnchor.x + 100000.0f, art.planetAnchor.y}));
    EXPECT_FALSE(drew(ocean));
    EXPECT_GT(vertexCount(), 0) << "the stars are still there";
}

TEST_F(AsteroidScene, ConsolesOneInThreeSparkAndEveryPropKindDraws) {
    TileMap m = sketchMap({"........"}, 10);
    for (const uint8_t kind : {0, 2, 3, 4, 5}) {
        clearDrawing();
        art.drawProp(viewOf(m, Vec2{}), Prop{2, 0, kind}, 1234u);
        EXPECT_GT(vertexCount(), 0) << int(kind);
        EXPECT_FALSE(drew(0xFF070606u)) << "no long shadow outside a dark room";
    }
    for (const uint32_t h : {999u, 1000u}) {
        clearDrawing();
        art.drawProp(viewOf(m, Vec2{}), Prop{2, 0, 4}, h);
        EXPECT_EQ(world.sparkSpots.size(), h % 3u == 0 ? 1u : 0u) << h;
    }
}

}  // namespace
