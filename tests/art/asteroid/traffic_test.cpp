// Rovers, walking groups and the landing pad's cycle: how the frame step moves them, when they
// lose their way, how the track ring fills, and what each random draw is spent on.
#include <algorithm>
#include <cmath>

#include "game/level_generator.h"
#include "tests/art/asteroid/asteroid_fixture.h"

namespace {

using art::AsteroidArt;

class AsteroidTraffic : public asteroid_test::AsteroidFixture {
protected:
    // Grids of a 200 x 200 void map laid out by hand: open ground everywhere, or nowhere. The
    // spawn timers are pushed far out so only what a test places moves.
    void openField(bool open) {
        field.allocate(200, 200);
        field.seed = 77;
        art.analysed = true;
        art.map = &field;
        art.levelSeed = field.seed;
        art.width = art.height = 200;
        art.paddedWidth = art.paddedHeight = 236;
        const size_t cells = 236u * 236u;
        art.levelDistance.assign(cells, open ? 255 : 0);
        art.occupancy.assign(cells, 0);
        art.settlementDistance.assign(cells, 0);
        art.roverTimer = art.walkerTimer = 1e9f;
    }

    AsteroidArt::Rover rover(Vec2 at, Vec2 dir, float speed) {
        AsteroidArt::Rover r;
        r.x = at.x;
        r.y = at.y;
        r.dirX = dir.x;
        r.dirY = dir.y;
        r.speed = speed;
        r.trail[0] = at;
        r.trailHead = 1;
        r.trailCount = 1;
        return r;
    }

    void step(Vec2 camera, float dt) { art.update(viewOf(field, camera, 0.0f, dt)); }

    TileMap field;
};

TEST_F(AsteroidTraffic, ZeroOrNegativeStepsChangeNothingAndLongStepsCountAsATenth) {
    const TileMap map = generateLevel(1234, 10, GeneratorOptions{});
    const Room& start = map.rooms[static_cast<size_t>(map.mainPath.front())];
    const Vec2 camera{static_cast<float>(start.x) * 40.0f, static_cast<float>(start.y) * 40.0f};
    art.update(viewOf(map, camera, 0.0f, 0.0f));
    ASSERT_FALSE(art.rovers.empty() && art.walkers.empty()) << "pick a camera spot with traffic";
    const AsteroidArt before = art;
    for (const float dt : {0.0f, -1.0f, -0.0f}) {
        art.update(viewOf(map, camera, 0.0f, dt));
        ASSERT_EQ(art.rovers.size(), before.rovers.size());
        for (size_t i = 0; i < art.rovers.size(); ++i) {
            EXPECT_EQ(art.rovers[i].x, before.rovers[i].x);
            EXPECT_EQ(art.rovers[i].y, before.rovers[i].y);
            EXPECT_EQ(art.rovers[i].trailCount, before.rovers[i].trailCount);
        }
        ASSERT_EQ(art.walkers.size(), before.walkers.size());
        for (size_t i = 0; i < art.walkers.size(); ++i) {
            EXPECT_EQ(art.walkers[i].x, before.walkers[i].x);
            EXPECT_EQ(art.walkers[i].walkTimer, before.walkers[i].walkTimer);
        }
        EXPECT_EQ(art.padTime, 0.0f);
        EXPECT_EQ(art.roverTimer, 6.0f);
        EXPECT_EQ(art.walkerTimer, 4.0f);
        EXPECT_EQ(art.rng, before.rng);
    }
    art.update(viewOf(map, camera, 0.0f, 5.0f));
    EXPECT_EQ(art.padTime, 0.1f);
    EXPECT_EQ(art.roverTimer, 6.0f - 0.1f);
}

TEST_F(AsteroidTraffic, TheTrackRingKeepsTheNewestFortyPointsAndDrawsFromThemOnly) {
    openField(true);
    art.rovers.push_back(rover(Vec2{400.0f, 4000.0f}, Vec2{1.0f, 0.0f}, 50.0f));
    int32_t frames = 0;
    // 5 units a frame: a point every third frame. The ring is full after 117 frames; drive on
    // until the head has gone round once more, overwriting the oldest points.
    while ((frames < 130 || art.rovers[0].trailHead != 0) && frames < 1000) {
        step(Vec2{art.rovers[0].x, art.rovers[0].y}, 0.1f);
        ++frames;
    }
    ASSERT_EQ(art.rovers.size(), 1u);
    const AsteroidArt::Rover& r = art.rovers[0];
    ASSERT_EQ(r.trailCount, 40);
    EXPECT_EQ(frames, 3 * 79);
    EXPECT_NEAR(r.trail[0].x, 400.0f + 15.0f * 40.0f, 1e-3f) << "the oldest kept point is the 41st";
    EXPECT_NEAR(r.trail[39].x, r.x, 1e-3f) << "the newest point sits just behind the head";
    for (int32_t k = 0; k + 1 < 40; ++k) EXPECT_NEAR(r.trail[static_cast<size_t>(k + 1)].x - r.trail[static_cast<size_t>(k)].x, 15.0f, 0.01f) << k;

    // Walking back from a head of 0 must wrap to the end of the ring, never before its start.
    clearDrawing();
    art.drawRoverTracks(viewOf(field, Vec2{r.x, r.y}));
    ASSERT_GT(vertexCount(), 0);
    const DrawList& list = screenDrawList();
    const ViewTransform& t = viewTransform();
    for (int32_t i = 0; i < list.vertexCount; ++i) {
        const float x = (list.vertices[i].x - t.offsetX) / t.scale;
        const float y = (list.vertices[i].y - t.offsetY) / t.scale;
        ASSERT_GE(x, r.trail[0].x - 2.0f) << i;
        ASSERT_LE(x, r.trail[39].x + 2.0f) << i;
        ASSERT_NEAR(y, 4000.0f, 11.0f) << i;
    }
}

TEST_F(AsteroidTraffic, ARoverThatLosesItsWayMovesOnceThenStandsAndFadesOut) {
    openField(false);
    art.rovers.push_back(rover(Vec2{4000.0f, 4000.0f}, Vec2{0.0f, 1.0f}, 40.0f));
    const Vec2 camera{4000.0f, 4000.0f};
    step(camera, 0.1f);
    ASSERT_EQ(art.rovers.size(), 1u);
    EXPECT_EQ(art.rovers[0].fade, 0.99f);
    EXPECT_FLOAT_EQ(art.rovers[0].y, 4004.0f);
    step(camera, 0.1f);
    EXPECT_FLOAT_EQ(art.rovers[0].y, 4004.0f);
    EXPECT_FLOAT_EQ(art.rovers[0].fade, 0.99f - 0.08f);
    int32_t frames = 2;
    while (!art.rovers.empty() && frames < 100) {
        step(camera, 0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 14) << "gone after about 1.2 s";
}

TEST_F(AsteroidTraffic, RoversAndGroupsFarOutsideTheViewAreDropped) {
    openField(true);
    art.rovers.push_back(rover(Vec2{1000.0f, 1000.0f}, Vec2{1.0f, 0.0f}, 1.0f));
    art.rovers.push_back(rover(Vec2{2500.0f, 1000.0f}, Vec2{1.0f, 0.0f}, 1.0f));
    AsteroidArt::Walker w;
    w.x = 2300.0f;
    w.y = 1000.0f;
    w.walkTimer = 100.0f;
    art.walkers.push_back(w);
    // The view's right edge lies 693 + 20 units right of the camera: the second rover is within
    // 900 of it and the group within 700, until the camera moves 500 units left.
    step(Vec2{1000.0f, 1000.0f}, 0.01f);
    EXPECT_EQ(art.rovers.size(), 2u);
    EXPECT_EQ(art.walkers.size(), 1u);
    step(Vec2{500.0f, 1000.0f}, 0.01f);
    ASSERT_EQ(art.rovers.size(), 1u);
    EXPECT_FLOAT_EQ(art.rovers[0].x, 1000.02f);
    EXPECT_TRUE(art.walkers.empty());
}

TEST_F(AsteroidTraffic, AGroupDrawsItsNextWalkBeforeItsPauseAndStandsDuringIt) {
    openField(true);
    AsteroidArt::Walker w;
    w.x = 4000.0f;
    w.y = 4000.0f;
    w.speed = 25.0f;
    w.walkTimer = 0.05f;
    art.walkers.push_back(w);
    AsteroidArt twin = art;
    const float first = twin.nextUnit();
    const float second = twin.nextUnit();
    step(Vec2{4000.0f, 4000.0f}, 0.1f);
    ASSERT_EQ(art.walkers.size(), 1u);
    EXPECT_FLOAT_EQ(art.walkers[0].walkTimer, 6.0f + 8.0f * first);
    EXPECT_FLOAT_EQ(art.walkers[0].pause, 1.5f + 2.5f * second);
    EXPECT_FLOAT_EQ(art.walkers[0].x, 4002.5f);
    EXPECT_EQ(art.rng, twin.rng);
    const float pause = art.walkers[0].pause;
    step(Vec2{4000.0f, 4000.0f}, 0.1f);
    EXPECT_FLOAT_EQ(art.walkers[0].x, 4002.5f);
    EXPECT_FLOAT_EQ(art.walkers[0].pause, pause - 0.1f);
}

TEST_F(AsteroidTraffic, SpawnTimersSpendTheirDrawEvenWhenFull) {
    openField(true);
    const Vec2 camera{4000.0f, 4000.0f};
    for (int32_t i = 0; i < 3; ++i) art.rovers.push_back(rover(Vec2{4000.0f, 3900.0f + 100.0f * static_cast<float>(i)}, Vec2{1.0f, 0.0f}, 1.0f));
    art.roverTimer = 0.05f;
    AsteroidArt twin = art;
    const float u = twin.nextUnit();
    step(camera, 0.1f);
    EXPECT_EQ(art.rovers.size(), 3u);
    EXPECT_FLOAT_EQ(art.roverTimer, 7.0f + 8.0f * u);
    EXPECT_EQ(art.rng, twin.rng);

    // Below the cap a rover arrives from 60 units outside the view, heading into it.
    art.rovers.pop_back();
    art.roverTimer = 0.05f;
    step(camera, 0.1f);
    ASSERT_EQ(art.rovers.size(), 3u);
    const AsteroidArt::Rover& r = art.rovers.back();
    const VisibleArea a = viewOf(field, camera).area;
    const bool onEdge = std::fabs(r.x - (a.x0 - 60.0f)) < 1.0f || std::fabs(r.x - (a.x1 + 60.0f)) < 1.0f ||
                        std::fabs(r.y - (a.y0 - 60.0f)) < 1.0f || std::fabs(r.y - (a.y1 + 60.0f)) < 1.0f;
    EXPECT_TRUE(onEdge) << r.x << "," << r.y;
    const Vec2 toCentre = normalizeVec2(Vec2{camera.x - r.x, camera.y - r.y});
    EXPECT_GT(toCentre.x * r.dirX + toCentre.y * r.dirY, std::cos(0.61f));
    EXPECT_GE(r.speed, 34.0f);
    EXPECT_LT(r.speed, 52.0f);
}

TEST_F(AsteroidTraffic, TheLandingCycleRunsWithoutAPadAndRestartsEachPhaseAtZero) {
    openField(true);
    ASSERT_EQ(art.padIndex, -1);
    const Vec2 camera{4000.0f, 4000.0f};
    struct Case {
        int32_t phase;
        float time;
        float dt;
        int32_t nextPhase;  // -1: stays
        bool draws;         // a new padWait is drawn
    };
    const Case cases[] = {
        {1, 7.0f, 0.0f, -1, false},     // exactly 7 s is not past the end
        {1, 7.0f, 0.0625f, 2, true},    // entering the away phase draws its length
        {3, 7.9375f, 0.0625f, -1, false},
        {3, 8.0f, 0.0625f, 0, true},
        {0, 30.0f, 0.0625f, 1, false},  // padWait 25: past it
        {2, 24.9375f, 0.0625f, -1, false},
        {2, 25.0f, 0.0625f, 3, false},
    };
    for (const Case& k : cases) {
        art.padPhase = k.phase;
        art.padTime = k.time;
        art.padWait = 25.0f;
        AsteroidArt twin = art;
        const float u = twin.nextUnit();
        const uint32_t rngBefore = art.rng;
        step(camera, k.dt);
        SCOPED_TRACE(k.phase);
        if (k.nextPhase < 0) {
            EXPECT_EQ(art.padPhase, k.phase);
            EXPECT_EQ(art.padTime, k.time + k.dt);
        } else {
            EXPECT_EQ(art.padPhase, k.nextPhase);
            EXPECT_EQ(art.padTime, 0.0f);
        }
        if (k.draws) {
            EXPECT_FLOAT_EQ(art.padWait, 18.0f + 22.0f * u);
        } else {
            EXPECT_EQ(art.padWait, 25.0f);
            EXPECT_EQ(art.rng, rngBefore);
        }
    }
    // The lander's height: 260 (t / 7)^2 going up, 260 (1 - t / 8)^2 coming down.
    art.padPhase = 1;
    art.padTime = 3.5f;
    EXPECT_FLOAT_EQ(art.landerHeight(), 65.0f);
    art.padPhase = 3;
    art.padTime = 0.0f;
    EXPECT_FLOAT_EQ(art.landerHeight(), 260.0f);
    art.padTime = 4.0f;
    EXPECT_FLOAT_EQ(art.landerHeight(), 65.0f);
}

}  // namespace
