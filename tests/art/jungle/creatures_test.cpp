// The jungle's ambient creatures: their replay from a fresh object, the frame step they advance
// by, where birds come and go, which liana runs swingers travel, and how they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/art/jungle/jungle_scene.h"

using namespace jungle_test;

namespace {

// A floor clearing far larger than the view, looked at from its middle: every liana in reach of
// the view hangs over the level, and there is no wall for a butterfly.
constexpr int32_t kClearingW = 120;
constexpr int32_t kClearingH = 60;
const Vec2 kClearingMiddle{2400.0f, 1200.0f};

}  // namespace

TEST(JungleCreatures, FreshObjectsReplayTheSameCreaturesOnAnyLevel) {
    Scene a(filledMap(kClearingW, kClearingH, '.', 11));
    Scene b(filledMap(kClearingW, kClearingH, '.', 987654));
    a.lookAt(kClearingMiddle);
    b.lookAt(kClearingMiddle);
    JungleArt first, second;
    bool birdsBefore = false;
    bool birdsAfter = false;
    for (int32_t i = 1; i <= 1200; ++i) {
        a.step(first, 1.0f / 60.0f);
        b.step(second, 1.0f / 60.0f);
        ASSERT_EQ(describeCreatures(first), describeCreatures(second)) << "frame " << i;
        EXPECT_EQ(activeCount(first.swingers), 0) << "no liana run in view, yet a swinger at frame " << i;
        EXPECT_EQ(activeCount(first.butterflies), 0) << "no wall in view, yet a butterfly at frame " << i;
        // The first flight is due 2.5 s after the level starts.
        if (i == 147) birdsBefore = activeCount(first.birds) > 0;
        if (i == 153) birdsAfter = activeCount(first.birds) > 0;
    }
    EXPECT_FALSE(birdsBefore);
    EXPECT_TRUE(birdsAfter);
    EXPECT_GT(activeCount(first.leaves), 0);
}

TEST(JungleCreatures, AFrameStepCountsAsATenthOfASecondAtMostAndNeverBackwards) {
    struct Case {
        const char* name;
        float step;
        float counted;  // the step the creatures must have seen
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"long", 0.5f, 0.1f}, {"endless", inf, 0.1f}, {"exact", 0.1f, 0.1f}, {"short", 0.03f, 0.03f},
        {"negative", -0.4f, 0.0f}, {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        Scene scene(filledMap(kClearingW, kClearingH, '.', 5));
        scene.lookAt(kClearingMiddle);
        JungleArt stepped, reference;
        // Get every pool going first, so the step moves creatures as well as timers.
        for (int32_t i = 0; i < 400; ++i) {
            scene.step(stepped, 1.0f / 60.0f);
            scene.step(reference, 1.0f / 60.0f);
        }
        ASSERT_GT(activeCount(stepped.birds) + activeCount(stepped.leaves), 0);
        scene.step(stepped, c.step);
        scene.step(reference, c.counted);
        EXPECT_EQ(describeCreatures(stepped), describeCreatures(reference)) << c.name;
    }
}

TEST(JungleCreatures, BirdsEnterOutsideTheViewAndLeave500UnitsOutIt) {
    Scene scene(filledMap(kClearingW, kClearingH, '.', 77));
    scene.lookAt(kClearingMiddle);
    const ViewBox r = viewBox(scene.view);
    JungleArt art;
    int32_t arrivals = 0;
    int32_t departures = 0;
    for (int32_t i = 0; i < 60 * 90; ++i) {
        const auto before = art.birds;
        scene.step(art, 1.0f / 60.0f);
        for (size_t k = 0; k < art.birds.size(); ++k) {
            const Bird& b = art.birds[k];
            const bool inReach = b.x >= r.x0 - 500.0f && b.x <= r.x1 + 500.0f && b.y >= r.y0 - 500.0f && b.y <= r.y1 + 500.0f;
            if (b.active && (!before[k].active || before[k].seed != b.seed || before[k].vx != b.vx)) {
                ++arrivals;
                EXPECT_TRUE(b.x <= r.x0 - 80.0f || b.x >= r.x1 + 80.0f) << "a bird popped in at x " << b.x;
            }
            if (b.active) {
                EXPECT_TRUE(inReach) << "a bird kept beyond 500 units at " << b.x << ", " << b.y;
            }
            if (before[k].active && !b.active) {
                ++departures;
                EXPECT_FALSE(inReach) << "a bird dropped within 500 units at " << b.x << ", " << b.y;
            }
        }
    }
    EXPECT_GT(arrivals, 5);
    EXPECT_GT(departures, 3);
}

namespace {

// The liana segment under world x on a row: the span between two neighbouring nodes.
int32_t segmentUnder(const TileMap& map, int32_t row, float x) {
    int32_t a = static_cast<int32_t>(std::floor(x / 190.0f));
    if (x < vineNode(a, row, map.seed).x) {
        --a;
    } else if (x >= vineNode(a + 1, row, map.seed).x) {
        ++a;
    }
    return a;
}

}  // namespace

TEST(JungleCreatures, SwingersTravelOnlyOnOpenLianasInGroupsOfOneRun) {
    Scene scene(jungleLevel());
    JungleArt art;
    const TileMap& map = scene.map;
    int32_t groups = 0;
    for (int32_t spot = 0; spot < 400; ++spot) {
        // Camera spots over the level and the forest around it.
        const float fx = static_cast<float>(spot % 20) / 19.0f;
        const float fy = static_cast<float>(spot / 20) / 19.0f;
        scene.lookAt(Vec2{-900.0f + fx * (static_cast<float>(map.width) * 40.0f + 1800.0f),
                          -700.0f + fy * (static_cast<float>(map.height) * 40.0f + 1400.0f)});
        art.swingers = {};
        art.spawnSwingers(map, viewBox(scene.view));
        const Swinger* lead = nullptr;
        for (const Swinger& s : art.swingers) {
            if (!s.active) continue;
            if (!lead) {
                lead = &s;
                ++groups;
                EXPECT_EQ(s.delay, 0.0f);
            } else {
                // Followers take the same liana and start after the one before them.
                EXPECT_EQ(s.row, lead->row);
                EXPECT_EQ(s.startX, lead->startX);
                EXPECT_EQ(s.dir, lead->dir);
                EXPECT_EQ(s.distance, lead->distance);
                EXPECT_GE(s.delay, (&s - lead) * 0.8f);
            }
            EXPECT_GE(s.distance, 220.0f);
            EXPECT_TRUE(s.kind >= 0 && s.kind <= 2);
            for (float d = 0.0f; d <= s.distance; d += 10.0f) {
                const float x = s.startX + d * s.dir;
                EXPECT_TRUE(vineSegmentOpen(map, segmentUnder(map, s.row, x), s.row))
                    << "a swinger's travel crosses a missing or blocked liana at x " << x << " row " << s.row;
            }
        }
    }
    EXPECT_GT(groups, 40);
}

TEST(JungleCreatures, ThreeActiveSwingersMakeASpawnAttemptDrawNothing) {
    Scene scene(jungleLevel());
    scene.lookAt(Vec2{-400.0f, -400.0f});
    JungleArt art;
    for (int32_t i = 0; i < 3; ++i) {
        art.swingers[static_cast<size_t>(i)].active = true;
        art.swingers[static_cast<size_t>(i)].distance = 1000.0f;
    }
    const std::string before = describeCreatures(art);
    art.spawnSwingers(scene.map, viewBox(scene.view));
    EXPECT_EQ(describeCreatures(art), before);
}

TEST(JungleCreatures, DeepForestDropsMostSwingerAttemptsAndTheLevelsEdgeFew) {
    Scene scene(jungleLevel());
    const TileMap& map = scene.map;
    auto spawnRate = [&](Vec2 at) {
        scene.lookAt(at);
        JungleArt art;
        int32_t spawned = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            art.swingers = {};
            art.spawnSwingers(map, viewBox(scene.view));
            spawned += activeCount(art.swingers) > 0 ? 1 : 0;
        }
        return static_cast<float>(spawned) / 1000.0f;
    };
    // Far out in the forest no run passes a wall, and 60 % of the attempts end at once.
    const float deep = spawnRate(Vec2{-3000.0f, -3000.0f});
    EXPECT_GT(deep, 0.25f);
    EXPECT_LT(deep, 0.45f);
    // Over the top-left corner of the level, runs pass its walls and every attempt goes on.
    const float edge = spawnRate(Vec2{0.0f, 0.0f});
    EXPECT_GT(edge, 0.7f);
}

TEST(JungleCreatures, ASwingerIsDrawnWhileItsBodyIsWithin100UnitsOfTheView) {
    Scene scene(filledMap(4, 4, ' ', 3));
    Swinger s;
    s.active = true;
    s.row = 0;
    s.startX = 0.0f;
    s.distance = 400.0f;
    s.progress = 12.0f;
    s.kind = 1;
    // The body swings within 30 units of its grip on the liana at x = 0.
    auto drawnWithViewEndingAt = [&](float right) {
        scene.lookAt(Vec2{right - kHalfViewW, 100.0f});
        return record(scene, [&] {
            drawSwinger(scene.view, s, false);
            drawSwinger(scene.view, s, true);
        });
    };
    EXPECT_GT(drawnWithViewEndingAt(40.0f).vertices.size(), 100u);
    EXPECT_GT(drawnWithViewEndingAt(-40.0f).vertices.size(), 100u);
    EXPECT_TRUE(drawnWithViewEndingAt(-150.0f).vertices.empty());
}

TEST(JungleCreatures, ButterfliesFadeInAndOutAndGrowAsTheyLeave) {
    struct Case {
        float age;
        float alpha;  // of the body, 255 x the fade
        float size;   // of the body line, 6 units x the growth
    };
    // A 10-second life: in for 0.8 s, out over the last 0.8 s, off and up over the last 2 s.
    const Case cases[] = {{0.0f, 0.0f, 6.0f}, {0.4f, 127.5f, 6.0f}, {5.0f, 255.0f, 6.0f},
                          {9.0f, 255.0f, 7.5f}, {9.6f, 127.5f, 8.4f}};
    Scene scene(filledMap(2, 2, '.', 1));
    for (const Case& c : cases) {
        Butterfly b;
        b.active = true;
        b.x = 100.0f;
        b.y = 100.0f;
        b.life = 10.0f;
        b.age = c.age;
        b.seed = 4321;
        const Drawn d = record(scene, [&] { drawButterfly(b); });
        ASSERT_GE(d.vertices.size(), 6u);
        // The body is the last line drawn.
        const Vertex2D* body = &d.vertices[d.vertices.size() - 6];
        float top = body[0].y, bottom = body[0].y;
        for (int32_t i = 0; i < 6; ++i) {
            top = std::min(top, body[i].y);
            bottom = std::max(bottom, body[i].y);
        }
        EXPECT_NEAR(body[0].a, c.alpha, 0.6f) << "age " << c.age;
        EXPECT_NEAR(bottom - top, c.size, 0.01f) << "age " << c.age;
    }
}
