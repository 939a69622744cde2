/*
 * Checks the value noise, lamp flicker and integer conversion helpers against expectations rebuilt
 * here from their inputs. Lattice corners must equal a scaled hash, points between them must
 * follow a smoothstep blend, and negative coordinates must fall into the cell below. The lamp
 * level must stay at 1 outside a repeating stutter window. The float-to-int helpers must map NaN
 * to 0 and hold huge values inside the int32 range instead of overflowing.
 */
#include "world/art_noise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/color.h"

namespace {

// Expected corner value: the low 16 bits of the cell's hash divided by 65535, so it spans 0 to 1
// inclusive, with 0xFFFF giving exactly 1.0.
float lattice(int32_t i, int32_t j, uint32_t seed) {
    return static_cast<float>(hash3(i, j, static_cast<int32_t>(seed)) & 0xFFFFu) / 65535.0f;
}

}  // namespace

TEST(ValueNoise, LatticePointsAreTheirHash) {
    for (int32_t i = -3; i <= 3; ++i) {
        for (int32_t j = -2; j <= 2; ++j) {
            // With cell size 40, every multiple of 40 lands exactly on a corner where the blend
            // weight is zero, so exact equality is required.
            EXPECT_EQ(valueNoise(static_cast<float>(i) * 40.0f, static_cast<float>(j) * 40.0f, 40.0f, 77u), lattice(i, j, 77u))
                << i << ", " << j;
        }
    }
}

TEST(ValueNoise, NegativeCoordinatesUseTheCellBelow) {
    // x = -1 lies in cell -1 at 0.975 of the way: the smoothstep weight of the right corner
    // is (3 - 2t) t^2 for t = 0.975.
    const float t = 0.975f;
    const float s = (3.0f - 2.0f * t) * t * t;
    // y = 0 sits on lattice row 0, so only the x blend between corners (-1, 0) and (0, 0) is
    // involved; t = (-1 - (-40)) / 40 = 0.975.
    const float expected = lattice(-1, 0, 5u) + (lattice(0, 0, 5u) - lattice(-1, 0, 5u)) * s;
    EXPECT_NEAR(valueNoise(-1.0f, 0.0f, 40.0f, 5u), expected, 1e-6f);
}

TEST(ValueNoise, StaysInRangeAndFlattensAtCellBorders) {
    // 2000 samples walk x from -900 to about 1838 and y from 300 to about -1119, crossing many
    // negative and positive 120-unit cells.
    for (int32_t k = 0; k < 2000; ++k) {
        const float x = -900.0f + 1.37f * static_cast<float>(k);
        const float y = 300.0f - 0.71f * static_cast<float>(k);
        const float n = valueNoise(x, y, 120.0f, 0xC0FFEEu);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
    }
    // Continuous with zero slope across a lattice line: tiny steps either side barely move it.
    for (int32_t i = -2; i <= 2; ++i) {
        const float x = static_cast<float>(i) * 120.0f;
        const float left = valueNoise(x - 0.01f, 50.0f, 120.0f, 9u);
        const float right = valueNoise(x + 0.01f, 50.0f, 120.0f, 9u);
        // The smoothstep slope is zero at t = 0 and t = 1, so a 0.02-unit step across the line
        // moves the value by almost nothing.
        EXPECT_NEAR(left, right, 1e-5f) << i;
    }
}

TEST(LampFlicker, SteadyOutsideTheStutterWindowAndTwoLevelsInside) {
    int32_t dark = 0;
    int32_t insideSteps = 0;
    for (uint32_t seed : {0u, 7u, 96u, 12345u}) {
        for (int32_t k = 0; k < 4000; ++k) {
            const float t = static_cast<float>(k) * 0.01f;
            // Rebuilds the flicker phase: seed modulo 97 offsets the start, the phase runs at 0.37
            // per second with period 5, and m up to 1.3 is the stutter window; for example seed 96
            // starts at fmod(96, 5) = 1, inside it.
            const float m = std::fmod(static_cast<float>(seed % 97u) + 0.37f * t, 5.0f);
            const float level = lampFlicker(t, seed);
            if (m > 1.3f) {
                ASSERT_EQ(level, 1.0f) << seed << " at " << t;
                continue;
            }
            ++insideSteps;
            // Exact comparisons: inside the window the level is only ever full (1.0) or dark
            // (0.08), never anything between.
            ASSERT_TRUE(level == 1.0f || level == 0.08f) << level;
            if (level < 1.0f) ++dark;
        }
    }
    // About 45 % of the stutter steps are dark.
    EXPECT_GT(dark, insideSteps / 4);
    // Loose bounds of a quarter and three quarters of the in-window steps, around the expected
    // share.
    EXPECT_LT(dark, insideSteps * 3 / 4);
}

TEST(IntConversions, HoldFarAndBrokenValuesInRange) {
    // The two helpers differ only on negatives: floor gives -1 for -0.5, truncation gives 0.
    EXPECT_EQ(floorToInt(-0.5f), -1);
    EXPECT_EQ(truncToInt(-0.5f), 0);
    // NaN maps to 0, while 1e30 and -infinity saturate near the int32 limits instead of wrapping.
    EXPECT_EQ(floorToInt(NAN), 0);
    EXPECT_GT(floorToInt(1e30f), 2000000000);
    EXPECT_LT(truncToInt(-INFINITY), -2000000000);
}
