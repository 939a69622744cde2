// The shape of a firework burst by kind.
#include <gtest/gtest.h>

#include <cmath>

#include "art/carnival/carnival_internal.h"

namespace {

using namespace art::carnival;

// The drawn length of a ray, from the burst centre to its tip.
float length(const FireworkRay& r, const Firework& f) { return std::hypot(r.to.x - f.burstX, r.to.y - f.burstY); }

TEST(FireworkBurst, EachKindHasItsRaysReachesAndTilts) {
    struct Case {
        int32_t kind;
        int32_t rays;
        float minReach;
        float maxReach;
        bool tilted;
        float inner;  // where a ray starts, as a share of its length
    };
    // Kind 1 is the plain burst: 28 rays that all reach exactly 150 with no tilt. Kinds 0 and 2
    // vary their reach and tilt some rays, and kind 2 starts its rays nearer the centre.
    const Case cases[] = {
        {0, 36, 100.0f, 170.0f, true, 0.72f},
        {1, 28, 150.0f, 150.0f, false, 0.72f},
        {2, 36, 95.0f, 145.0f, true, 0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const int32_t seed : {0, 417, 999999}) {
            Firework f;
            f.burstX = 500.0f;
            f.burstY = -300.0f;
            f.kind = c.kind;
            f.seed = seed;
            f.colour = 0xff112233u;
            ASSERT_EQ(fireworkRayCount(c.kind), c.rays);
            bool anyTilt = false;
            for (int32_t i = 0; i < c.rays; ++i) {
                // A second and a half after the burst the rays are fully open.
                const FireworkRay ray = fireworkRay(f, i, 1.5f);
                EXPECT_GE(ray.reach, c.minReach);
                EXPECT_LE(ray.reach, c.maxReach);
                // Tilt shortens the drawn length by sqrt(1 - tilt²). For example, tilt 0.6 at
                // reach 150 draws 0.8 x 150 = 120.
                EXPECT_NEAR(length(ray, f), std::sqrt(1.0f - ray.tilt * ray.tilt) * ray.reach, 1e-3f);
                // The ray's inner end lies at the case's share of the drawn length from the
                // centre.
                EXPECT_NEAR(std::hypot(ray.from.x - f.burstX, ray.from.y - f.burstY), c.inner * length(ray, f), 1e-3f);
                anyTilt = anyTilt || ray.tilt != 0.0f;
                // Rays open over the first second.
                EXPECT_LT(length(fireworkRay(f, i, 0.3f), f), length(ray, f));
                EXPECT_EQ(length(fireworkRay(f, i, 0.0f), f), 0.0f);
            }
            EXPECT_EQ(anyTilt, c.tilted);
        }
    }
}

TEST(FireworkBurst, TwoColouredBurstsAlternateAndTwinkleLate) {
    Firework f;
    f.kind = 0;
    f.seed = 123456;
    f.colour = 0xff010203u;
    // The second colour is picked by the seed: 123456 >> 3 = 15432, and 15432 % 5 = 2, so it is
    // palette entry 2.
    const Color second = kBulbPalette[(123456 >> 3) % 5];
    int32_t dimmed = 0;
    for (int32_t i = 0; i < 36; ++i) {
        // Odd rays take the palette colour and even rays keep the firework's own colour.
        EXPECT_EQ(fireworkRay(f, i, 0.5f).colour, (i & 1) ? second : f.colour) << i;
        EXPECT_EQ(fireworkRay(f, i, 1.0f).twinkle, 1.0f);
        // At 1.0 s no ray twinkles, but somewhere between 1.15 s and 2.4 s at least one ray dims.
        for (float b = 1.15f; b < 2.4f; b += 0.07f) dimmed += fireworkRay(f, i, b).twinkle < 1.0f;
    }
    EXPECT_GT(dimmed, 0);
    f.kind = 2;
    // Kind 2 does not twinkle, even late in the burst.
    for (int32_t i = 0; i < 36; ++i) EXPECT_EQ(fireworkRay(f, i, 2.0f).twinkle, 1.0f);
}

}  // namespace
