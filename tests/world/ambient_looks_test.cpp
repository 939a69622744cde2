// The battle around THE TRENCHES, NEON CITY's chase and fire, and what the ambient layers draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"
#include "world/ambient_effects.h"
#include "world/ambient_looks.h"
#include "world/level_theme.h"

namespace {

// A 20 x 16 map with a walled floor block in the middle, in a view that reaches well past it.
TileMap battlefield(int32_t level) {
    // Rows 5..10 hold a wall ring in columns 7..12, and rows 6..9 hold its floor in columns 8..11.
    // With 40-unit cells the block spans x 280..520 and y 200..440.
    std::vector<std::string> rows(16, std::string(20, ' '));
    for (int32_t r = 5; r <= 10; ++r) rows[static_cast<size_t>(r)] = std::string(7, ' ') + "######" + std::string(7, ' ');
    for (int32_t r = 6; r <= 9; ++r) rows[static_cast<size_t>(r)] = std::string(7, ' ') + "#....#" + std::string(7, ' ');
    TileMap map = testing_support::sketchMap(rows, level);
    // The room at (8, 6), 4 x 4, is exactly the floor inside the ring.
    testing_support::addSketchRoom(map, 8, 6, 4, 4);
    return map;
}

// Left -400, top -400, right 1200, bottom 1040: the 800 x 640 map with 400 units of void on every
// side.
const ViewRect kWide{-400.0f, -400.0f, 1200.0f, 1040.0f};
const std::vector<Vec2> kNoSpots;

}  // namespace

TEST(TrenchBattle, ShellsAndRocketsLandInTheVoidAroundTheLevel) {
    const TileMap map = battlefield(2);
    AmbientEffects a;
    int32_t bursts = 0;
    // 6000 steps of 0.05 s make 300 s of battle.
    for (int32_t i = 0; i < 6000; ++i) {
        a.update(0.05f, levelTheme(2), map, kWide, kNoSpots);
        ASSERT_LE(a.explosions.size(), kMaxTrenchExplosions);
        for (const TrenchExplosion& e : a.explosions) {
            // New this step; squads' blasts (with pieces) go off wherever the squad got to.
            if (e.age > 0.0f || e.pieces > 0) continue;
            ++bursts;
            // Radius 2 demands a 5 x 5 square of void cells around each new shell or rocket burst.
            ASSERT_TRUE(a.isVoidAround(e.pos, 2)) << "a burst next to the level at " << e.pos.x << ", " << e.pos.y;
        }
    }
    EXPECT_GT(bursts, 100);
}

TEST(TrenchBattle, ARocketExplodesOnceAndIsGoneAfterItsTrail) {
    const TileMap map = battlefield(2);
    AmbientEffects a;
    a.update(0.0f, levelTheme(2), map, kWide, kNoSpots);
    a.rockets.push_back(TrenchRocket{Vec2{-300.0f, 0.0f}, Vec2{-300.0f, 800.0f}, 0.0f, 1.0f});
    a.rocketTimer = a.burstTimer = a.squadTimer = 1000.0f;  // nothing else joins in
    a.update(0.5f, levelTheme(2), map, kWide, kNoSpots);  // clamped to 0.1
    int32_t steps = 0;
    while (!a.rockets.empty() && steps < 100) {
        a.update(0.1f, levelTheme(2), map, kWide, kNoSpots);
        ++steps;
    }
    // 1 s of flight and 1.3 s of trail.
    EXPECT_NEAR(steps, 22, 1);
    ASSERT_EQ(a.explosions.size(), 1u);
    // Only one explosion, at the rocket's end point.
    EXPECT_FLOAT_EQ(a.explosions[0].pos.y, 800.0f);
}

TEST(TrenchBattle, ASquadMeetingTheLevelTurnsAway) {
    const TileMap map = battlefield(2);
    AmbientEffects a;
    a.update(0.0f, levelTheme(2), map, kWide, kNoSpots);
    a.rocketTimer = a.burstTimer = a.squadTimer = 1000.0f;
    // Marching straight at the level's wall from the left, 60 units short of it.
    a.squads.push_back(TrenchSquad{Vec2{7.0f * 40.0f - 100.0f, 8.0f * 40.0f}, Vec2{1.0f, 0.0f}, 0.0f, 100.0f, 1.0f, 4, 9u});
    a.update(0.1f, levelTheme(2), map, kWide, kNoSpots);
    ASSERT_EQ(a.squads.size(), 1u);
    EXPECT_NE(a.squads[0].heading.x, 1.0f) << "turned away from the level";
    // Turning away leaves presence at 1.
    EXPECT_FLOAT_EQ(a.squads[0].presence, 1.0f);
}

TEST(TrenchBackdrop, GroundIsDrawnOnVoidCellsOnly) {
    const TileMap map = battlefield(2);
    AmbientEffects a;
    a.update(0.0f, levelTheme(2), map, ViewRect{0.0f, 0.0f, 800.0f, 640.0f}, kNoSpots);
    WorldView view;
    Camera camera;
    camera.centre = Vec2{400.0f, 320.0f};
    camera.position = Vec2{400.0f, 320.0f};
    const Capture c = capture(view, [&] { a.drawBackdrop(camera, 0.0f); });
    // Every ground cell starts with two gradient triangles over its whole square: count the
    // distinct cell corners (x, y) that open such a pair in the level's walled block.
    for (size_t i = 0; i + 5 < c.vertices.size(); i += 3) {
        const Vertex2D& v = c.vertices[i];
        // The 0.001 keeps a corner just below a cell edge from flooring into the previous cell.
        const int32_t col = static_cast<int32_t>(std::floor(v.x / 40.0f + 0.001f));
        const int32_t row = static_cast<int32_t>(std::floor(v.y / 40.0f + 0.001f));
        // Only a triangle running from a cell's top-left corner to its bottom-right corner counts
        // as a ground square.
        if (std::fabs(v.x - col * 40.0f) > 0.01f || std::fabs(v.y - row * 40.0f) > 0.01f) continue;
        if (std::fabs(c.vertices[i + 2].x - (col + 1) * 40.0f) > 0.01f || std::fabs(c.vertices[i + 2].y - (row + 1) * 40.0f) > 0.01f)
            continue;
        EXPECT_EQ(map.tileAt(col, row), TileVoid) << col << ", " << row;
    }
    // The backdrop must leave the blend mode and the transform as it found them.
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
    EXPECT_FLOAT_EQ(viewTransform().scale, 1.0f) << "the backdrop resets the transform it set";
}

TEST(CityEvents, ChaseAndFireStartOnTimeAndFiresAvoidTheLevel) {
    const TileMap map = battlefield(3);
    AmbientEffects a;
    a.update(0.0f, levelTheme(3), map, kWide, kNoSpots);
    // 19 steps make 1.9 s, just short of the first fire at 2 s.
    for (int32_t i = 0; i < 19; ++i) a.update(0.1f, levelTheme(3), map, kWide, kNoSpots);
    EXPECT_FALSE(a.fireActive) << "the first fire comes 2 s in";
    EXPECT_FALSE(a.chaseActive);
    int32_t fires = 0;
    int32_t chases = 0;
    // These hold the previous step's state, so each fire and each chase is counted once, when it
    // starts.
    uint8_t wasChasing = 0, wasBurning = 0;
    for (int32_t i = 0; i < 20000; ++i) {
        a.update(0.1f, levelTheme(3), map, kWide, kNoSpots);
        if (a.fireActive && !wasBurning) {
            ++fires;
            // The fire's block is rebuilt from its grid cell: 360 units per cell from an offset of
            // 100, all scaled by 0.62. Its size 161.2 is 260 at the same scale.
            const Rect block{(static_cast<float>(a.fireCol) * 360.0f + 100.0f) * 0.62f, (static_cast<float>(a.fireRow) * 360.0f + 100.0f) * 0.62f,
                             161.2f, 161.2f};
            EXPECT_FALSE(a.nearRoom(block)) << "a fire under the level's rooms";
        }
        if (a.chaseActive && !wasChasing) {
            ++chases;
            EXPECT_TRUE(a.policeCount == 2 || a.policeCount == 3);
        }
        wasChasing = a.chaseActive;
        wasBurning = a.fireActive;
    }
    EXPECT_GT(fires, 10);
    EXPECT_GT(chases, 30);
}

TEST(CityBackdrop, DrawsTheSameCityForTheSameSeedAndLeavesTheStateAsItWas) {
    const TileMap map = battlefield(3);
    WorldView view;
    Camera camera;
    camera.centre = Vec2{640.0f, 360.0f};
    camera.position = Vec2{400.0f, 320.0f};
    camera.zoom = 720.0f / 780.0f;
    auto draw = [&](const TileMap& m) {
        AmbientEffects a;
        a.update(0.0f, levelTheme(3), m, kWide, kNoSpots);
        return capture(view, [&] { a.drawBackdrop(camera, 12.5f); });
    };
    const Capture one = draw(map);
    EXPECT_GT(one.count(), 1000);
    EXPECT_TRUE(one.allFinite());
    // The same seed must give the very same vertices.
    EXPECT_TRUE(one.sameAs(draw(map)));
    TileMap other = map;
    // Flipping seed bits must change the drawing.
    other.seed ^= 0x1234u;
    EXPECT_FALSE(one.sameAs(draw(other)));
    // After the drawings, no pushed transform is left on the stack.
    EXPECT_EQ(transformDepth(), 0);
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
}
