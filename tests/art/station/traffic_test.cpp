// The station's state over time: what the first update lays out, how the frame step moves and
// culls the backdrop's craft, how the spawn timers spend the generator, and the ring of battle
// effects.
#include <cmath>

#include "game/level_generator.h"
#include "tests/art/station/station_scene.h"

namespace {

using art::StationArt;
using station_test::Scene;

// The view in a craft's own plane: where the visible rectangle lies for something that follows
// the camera by (1 - parallax).
struct Plane {
    float left, top, right, bottom;
};
Plane planeOf(const ArtView& v, float parallax) {
    const float ox = (1.0f - parallax) * v.cameraPosition.x;
    const float oy = (1.0f - parallax) * v.cameraPosition.y;
    return Plane{v.area.x0 - ox, v.area.y0 - oy, v.area.x1 - ox, v.area.y1 - oy};
}
bool insidePlane(const Plane& p, const StationArt::Craft& c) {
    return p.left <= c.x && c.x <= p.right && p.top <= c.y && c.y <= p.bottom;
}

void expectSameState(const StationArt& a, const StationArt& b) {
    ASSERT_EQ(a.craft.size(), b.craft.size());
    for (size_t i = 0; i < a.craft.size(); ++i) {
        EXPECT_EQ(a.craft[i].x, b.craft[i].x) << i;
        EXPECT_EQ(a.craft[i].y, b.craft[i].y) << i;
        EXPECT_EQ(a.craft[i].seed, b.craft[i].seed) << i;
    }
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(a.craftTimers[k], b.craftTimers[k]) << k;
    EXPECT_EQ(a.battleTimer, b.battleTimer);
    EXPECT_EQ(a.battleEffectCount, b.battleEffectCount);
    EXPECT_EQ(a.rng, b.rng);
    for (size_t i = 0; i < a.battleEffects.size(); ++i) EXPECT_EQ(a.battleEffects[i].age, b.battleEffects[i].age) << i;
}

class StationTraffic : public ::testing::Test {
protected:
    StationTraffic() : scene(generateLevel(1234, station_test::kStationLevel, GeneratorOptions{})) {}
    void SetUp() override { setRenderBackend(nullptr); }

    // Lays the level out, then keeps the timers from firing unless a test winds one down.
    void layOutQuietly() {
        scene.art.update(scene.view());
        for (float& t : scene.art.craftTimers) t = 1e6f;
        scene.art.battleTimer = 1e6f;
    }

    Scene scene;
};

// The first update alone lays the level out; the timed loops after it then count fighters on
// either side of the three-second mark.
TEST_F(StationTraffic, TheFirstUpdateLaysOutEightCraftAndOneEffectAndTheFightersComeAfterThreeSeconds) {
    const ArtView v = scene.view();
    scene.art.update(v);
    EXPECT_TRUE(scene.art.laidOut);
    // The centre must equal width * 20 and height * 20 exactly, since EXPECT_EQ compares the
    // floats with no tolerance.
    EXPECT_EQ(scene.art.levelCentre.x, static_cast<float>(scene.map.width) * 20.0f);
    EXPECT_EQ(scene.art.levelCentre.y, static_cast<float>(scene.map.height) * 20.0f);
    // Kind 2 is absent from the expected layout, which is why fighters() below can still read zero
    // just before three seconds.
    const uint8_t kinds[8] = {0, 1, 3, 3, 3, 0, 1, 3};
    ASSERT_EQ(scene.art.craft.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const StationArt::Craft& c = scene.art.craft[i];
        EXPECT_EQ(c.kind, kinds[i]) << i;
        // Seeds are held under 2^24 for every craft in the layout.
        EXPECT_LT(c.seed, 1u << 24) << i;
        // The first five start in view, the three the timers add come from outside it.
        EXPECT_EQ(insidePlane(planeOf(v, c.parallax), c), i < 5) << i;
    }
    EXPECT_EQ(scene.art.battleEffectCount, 1u);
    // Both pools must be reserved to at least these sizes by the first update, whatever they
    // currently hold.
    EXPECT_GE(scene.art.fixtures.capacity(), 96u);
    EXPECT_GE(scene.art.craft.capacity(), 32u);

    auto fighters = [&] {
        return std::count_if(scene.art.craft.begin(), scene.art.craft.end(),
                             [](const StationArt::Craft& c) { return c.kind == StationArt::FighterFlight; });
    };
    // At 0.05 s per frame the first loop runs about 58 frames; float accumulation makes the exact
    // count uncertain, so the checks bracket 3.0 s with 2.9 and 3.1 instead of stopping on it.
    float t = 0.0f;
    while (t < 2.9f) {
        scene.art.update(scene.view(t, 0.05f));
        t += 0.05f;
    }
    EXPECT_EQ(fighters(), 0);
    // This adds roughly four frames past 3.0 s; exactly one fighter must have appeared by the end
    // of them.
    while (t < 3.1f) {
        scene.art.update(scene.view(t, 0.05f));
        t += 0.05f;
    }
    EXPECT_EQ(fighters(), 1);
}

TEST_F(StationTraffic, SpawnedCraftEnterFromJustOutsideTheViewHeadingIn) {
    layOutQuietly();
    const ArtView v = scene.view();
    for (uint8_t kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        const StationArt::CraftSpec& spec = StationArt::kCraftSpecs[kind];
        // Two hundred spawns per kind give the random side, speed and debris depth room to vary.
        for (int32_t i = 0; i < 200; ++i) {
            // Clearing first makes front() the craft this call just added.
            scene.art.craft.clear();
            scene.art.spawnCraft(v, kind, false);
            ASSERT_EQ(scene.art.craft.size(), 1u);
            const StationArt::Craft& c = scene.art.craft.front();
            // Debris draws its depth from [0.3, 0.7] and sets scale to match it; every other kind
            // takes both values from its spec.
            if (kind == StationArt::Debris) {
                EXPECT_GE(c.parallax, 0.3f);
                EXPECT_LE(c.parallax, 0.7f);
                EXPECT_EQ(c.scale, c.parallax);
            } else {
                EXPECT_EQ(c.parallax, spec.parallax);
                EXPECT_EQ(c.scale, spec.scale);
            }
            // The 0.01 slack absorbs rounding in hypot; the speed must lie between speedBase and
            // speedBase + speedRange.
            const float speed = std::hypot(c.vx, c.vy);
            EXPECT_GE(speed, spec.speedBase - 0.01f);
            EXPECT_LE(speed, spec.speedBase + spec.speedRange + 0.01f);
            const Plane p = planeOf(v, c.parallax);
            EXPECT_FALSE(insidePlane(p, c));
            // Out by the margin on one side, and moving toward the middle of the view.
            const float margin = c.scale * 140.0f + 60.0f;
            const bool onEdge = std::fabs(c.x - (p.left - margin)) < 0.01f || std::fabs(c.x - (p.right + margin)) < 0.01f ||
                                std::fabs(c.y - (p.top - margin)) < 0.01f || std::fabs(c.y - (p.bottom + margin)) < 0.01f;
            EXPECT_TRUE(onEdge) << c.x << ", " << c.y;
            // A positive dot product between the vector to the plane's centre and the velocity
            // means the two are less than 90 degrees apart, so the craft is heading inward.
            const float mx = (p.left + p.right) * 0.5f - c.x;
            const float my = (p.top + p.bottom) * 0.5f - c.y;
            EXPECT_GT(mx * c.vx + my * c.vy, 0.0f);
        }
    }
}

TEST_F(StationTraffic, StepsBelowZeroCountAsNoneAndLongStepsAsATenth) {
    // Laying out once means every copy below starts from the same laid-out state, and scene.art
    // itself is never stepped.
    scene.art.update(scene.view());
    struct Case {
        float step;
        float actsAs;
    };
    // Each case steps one copy with the raw step and another with the step it must behave as;
    // expectSameState needs bit-equal results. A negative step and NaN must act as 0, and 2.0 must
    // be clamped to 0.1.
    for (const Case& c : {Case{-0.5f, 0.0f}, Case{2.0f, 0.1f}, Case{NAN, 0.0f}}) {
        SCOPED_TRACE(c.step);
        StationArt a = scene.art;
        StationArt b = scene.art;
        a.update(scene.view(1.0f, c.step));
        b.update(scene.view(1.0f, c.actsAs));
        expectSameState(a, b);
    }
    // A step of none moves and ages nothing.
    StationArt still = scene.art;
    // Positions are compared against the untouched original; the size bound keeps the loop inside
    // both vectors.
    still.update(scene.view(1.0f, -0.5f));
    for (size_t i = 0; i < still.craft.size() && i < scene.art.craft.size(); ++i) EXPECT_EQ(still.craft[i].x, scene.art.craft[i].x);
    EXPECT_EQ(still.battleEffects[0].age, scene.art.battleEffects[0].age);
}

// Twenty-four is the craft cap. At the cap the timer still resets, but no craft is added.
TEST_F(StationTraffic, AFullSkyStillSpendsOneDrawOnTheNextIntervalAndAddsNothing) {
    layOutQuietly();
    // The parked copy has zero velocity and sits where the first laid-out craft starts, inside the
    // view, so culling keeps every copy.
    StationArt::Craft parked = scene.art.craft.front();
    parked.vx = parked.vy = 0.0f;
    for (const size_t present : {size_t{24}, size_t{23}}) {
        SCOPED_TRACE(present);
        scene.art.craft.assign(present, parked);
        // Zeroing timer 0 makes it fire on the next update.
        scene.art.craftTimers[0] = 0.0f;
        // The probe shares the rng state, so its nextUnit() is the first draw update will make.
        // Example: u = 0.5 gives an interval of 14 + 12 * 0.5 = 20.
        StationArt probe = scene.art;
        const float u = probe.nextUnit();
        scene.art.update(scene.view());
        EXPECT_EQ(scene.art.craftTimers[0], 14.0f + 12.0f * u);
        // The size is 24 either way: nothing is added at 24, and exactly one craft is added at 23.
        EXPECT_EQ(scene.art.craft.size(), 24u);
        // At the cap the interval is the only draw; below it the new craft draws more.
        EXPECT_EQ(scene.art.rng == probe.rng, present == 24);
    }
}

TEST_F(StationTraffic, CullingDropsCraftFarOutsideTheirPlaneAndKeepsTheOrder) {
    layOutQuietly();
    const ArtView v = scene.view();
    scene.art.craft.clear();
    // Five debris craft at depth 0.5 all start at their plane's centre, and three are then pushed
    // out.
    for (uint32_t i = 0; i < 5; ++i) {
        StationArt::Craft c;
        c.kind = StationArt::Debris;
        c.parallax = c.scale = 0.5f;
        c.seed = i;
        const Plane p = planeOf(v, c.parallax);
        c.x = (p.left + p.right) * 0.5f;
        c.y = (p.top + p.bottom) * 0.5f;
        // Seeds 1 and 3 sit 1501 units beyond the right and top edges and seed 2 sits 1499 beyond
        // the right edge, so the cull distance lies between the two.
        if (i == 1) c.x = p.right + 1501.0f;
        if (i == 2) c.x = p.right + 1499.0f;
        if (i == 3) c.y = p.top - 1501.0f;
        scene.art.craft.push_back(c);
    }
    scene.art.update(v);
    // Seeds 0, 2 and 4 survive in their original order, so the removal must keep the order.
    ASSERT_EQ(scene.art.craft.size(), 3u);
    EXPECT_EQ(scene.art.craft[0].seed, 0u);
    EXPECT_EQ(scene.art.craft[1].seed, 2u);
    EXPECT_EQ(scene.art.craft[2].seed, 4u);
}

TEST_F(StationTraffic, BattleEffectsCrossTheBattleAndFillARingOfThirtyTwo) {
    layOutQuietly();
    // Four hundred spawns wrap the 32-slot ring many times.
    for (int32_t i = 0; i < 400; ++i) {
        const uint64_t before = scene.art.battleEffectCount;
        scene.art.spawnBattleEffect();
        // The slot is the count before the spawn, modulo 32. Example: a count of 37 writes slot 5.
        const StationArt::BattleEffect& e = scene.art.battleEffects[before % 32];
        ASSERT_EQ(scene.art.battleEffectCount, before + 1);
        EXPECT_EQ(e.age, 0.0f);
        // Each spawn sets the next gap from one of two bands, a short 0.04 to 0.14 or a long 0.15
        // to 0.6.
        EXPECT_TRUE((scene.art.battleTimer >= 0.04f && scene.art.battleTimer <= 0.14f) ||
                    (scene.art.battleTimer >= 0.15f && scene.art.battleTimer <= 0.6f))
            << scene.art.battleTimer;
        // Opposite signs of fromX and toX mean the effect crosses x = 0.
        EXPECT_LT(e.fromX * e.toX, 0.0f) << "from one side of the battle to the other";
        if (e.tracer) {
            // A tracer's colour depends on the side it starts from; any other effect has one fixed
            // colour and lasts at most 0.9.
            EXPECT_EQ(e.color, e.fromX > 0.0f ? 0xff4d5affu : 0xffb0ff6bu);
            EXPECT_GE(e.duration, 0.3f);
            EXPECT_LE(e.duration, 0.6f);
        } else {
            EXPECT_EQ(e.color, 0xffa0d9ffu);
            EXPECT_LE(e.duration, 0.9f);
        }
        EXPECT_TRUE((e.size >= 3.0f && e.size <= 8.0f) || (e.size >= 14.0f && e.size <= 22.0f)) << e.size;
    }

    // The 33rd overwrites the first even while the first is still showing; the others age with
    // every frame, finished or not.
    scene.art.battleEffectCount = 32;
    // Every slot gets age 0.1. Slot 5 gets 99, far past the longest duration of 0.9, to stand for
    // a finished effect.
    for (StationArt::BattleEffect& e : scene.art.battleEffects) e.age = 0.1f;
    scene.art.battleEffects[5].age = 99.0f;
    // A zero battle timer makes this update spawn one effect into slot 0, because the count is 32.
    scene.art.battleTimer = 0.0f;
    scene.art.update(scene.view(0.0f, 0.05f));
    EXPECT_EQ(scene.art.battleEffectCount, 33u);
    // Slot 0 restarts at 0 even though its age of 0.1 was still within its duration. The new
    // effect is not aged in the frame it spawns, while slot 1 goes from 0.1 to 0.15 and finished
    // slot 5 from 99 to 99.05.
    EXPECT_EQ(scene.art.battleEffects[0].age, 0.0f);
    EXPECT_FLOAT_EQ(scene.art.battleEffects[1].age, 0.15f);
    EXPECT_FLOAT_EQ(scene.art.battleEffects[5].age, 99.05f);
}

}  // namespace
