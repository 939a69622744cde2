#include "game/random.h"
#include "game/vecmath.h"

#include <gtest/gtest.h>

TEST(Pcg32, MatchesReferenceStream) {
    // First outputs of the reference PCG32 demonstration seeded with (42, 54).
    Pcg32 rng(42u, 54u);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(rng.next(), e);
}

TEST(Pcg32, IntRangesAndTheNoDrawRule) {
    Pcg32 rng(7u, 3u);
    const Pcg32 before = rng;
    EXPECT_EQ(rng.nextInt(5, 5), 5);
    EXPECT_EQ(rng.nextInt(7, 3), 7);
    EXPECT_EQ(rng.state, before.state);

    Pcg32 copy = rng;
    const uint32_t raw = copy.next();
    EXPECT_EQ(rng.nextInt(0, 9), static_cast<int32_t>(raw % 10u));
    EXPECT_EQ(rng.state, copy.state);

    // Negative bounds and the widest allowed span wrap as unsigned 32-bit arithmetic.
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = rng.nextInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
    copy = rng;
    const uint32_t wide = copy.next();
    EXPECT_EQ(rng.nextInt(INT32_MIN + 1, INT32_MAX),
              static_cast<int32_t>(static_cast<uint32_t>(INT32_MIN + 1) + wide % 0xffffffffu));
}

TEST(Pcg32, FloatStaysBelowUpperBound) {
    Pcg32 rng(1u, 1u);
    for (int i = 0; i < 100000; ++i) {
        const float f = rng.nextFloat(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LT(f, 3.0f);
    }
    const Pcg32 before = rng;
    EXPECT_EQ(rng.nextFloat(4.0f, 4.0f), 4.0f);
    EXPECT_NE(rng.state, before.state) << "an empty float range still draws";

    // Top 24 bits of 0xffffffff give the largest float below 1.
    Pcg32 exact = before;
    Pcg32 probe = before;
    const uint32_t raw = probe.next();
    EXPECT_EQ(exact.nextFloat(0.0f, 1.0f), static_cast<float>(raw >> 8) * 5.9604645e-8f);
}

TEST(Seeds, SplitMixFoldAndMix) {
    // SplitMix64 of 0 and of 1: the reference generator's first outputs for those states.
    EXPECT_EQ(splitmix64(0), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(splitmix64(0x9e3779b97f4a7c15ULL), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(fold32(0x0000000100000002ULL), 3u);
    EXPECT_EQ(fold32(0xffffffff00000000ULL), 0xffffffffu);
    EXPECT_EQ(mixSeed(0, 0), fold32(splitmix64(0)));
    // Both halves are taken without sign.
    EXPECT_EQ(mixSeed(0x80000000u, 0xA5A50001u), fold32(splitmix64(0x80000000A5A50001ULL)));
    EXPECT_NE(mixSeed(1, 2), mixSeed(2, 1));
}

TEST(VecMath, Normalize) {
    struct Case { Vec2 in, out; };
    const Case cases[] = {
        {{0, 0}, {0, 0}}, {{1e-7f, 0}, {0, 0}}, {{3, 4}, {0.6f, 0.8f}}, {{0, -2}, {0, -1}},
    };
    for (const Case& c : cases) {
        const Vec2 v = normalizeVec2(c.in);
        EXPECT_FLOAT_EQ(v.x, c.out.x);
        EXPECT_FLOAT_EQ(v.y, c.out.y);
    }
}

TEST(VecMath, TurnToward) {
    struct Case { float current, target, step, expected; };
    const Case cases[] = {
        {0.0f, 3.0f, 0.5f, 0.5f},
        {3.0f, -3.0f, 0.1f, 3.1f},    // through pi, the short way
        {1.0f, 1.2f, 0.5f, 1.2f},     // within reach: reached exactly
        {0.0f, -1.0f, 0.25f, -0.25f},
        {0.0f, 7.0f, 2.0f, 7.0f - kTwoPi},  // result is not wrapped into any range
    };
    for (const Case& c : cases) EXPECT_NEAR(turnToward(c.current, c.target, c.step), c.expected, 1e-5f);
}
