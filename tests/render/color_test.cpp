#include "render/color.h"

#include <gtest/gtest.h>

TEST(Color, WithAlphaScalesOnlyTheAlphaAndClampsK) {
    EXPECT_EQ(withAlpha(0xFF336699u, 0.5f), 0x80336699u);  // 127.5 rounds up
    EXPECT_EQ(withAlpha(0xFF336699u, 2.0f), 0xFF336699u);
    EXPECT_EQ(withAlpha(0xFF336699u, -1.0f), 0x00336699u);
    EXPECT_EQ(withAlpha(0x80FFFFFFu, 0.25f), 0x20FFFFFFu);
}

TEST(Color, LerpColorRoundsEveryChannelAndClampsT) {
    EXPECT_EQ(lerpColor(0u, 0xFFFFFFFFu, 0.5f), 0x80808080u);
    EXPECT_EQ(lerpColor(0x10203040u, 0xF0E0D0C0u, 1.5f), 0xF0E0D0C0u);
    EXPECT_EQ(lerpColor(0x10203040u, 0xF0E0D0C0u, -3.0f), 0x10203040u);
    // Downward mixes round too: 200 + (100 - 200) * 0.505 = 149.5 -> 150.
    EXPECT_EQ(colorRed(lerpColor(200u, 100u, 0.505f)), 149u + 1u);
}

TEST(Color, ScaleColorTruncatesClampsAndKeepsAlpha) {
    EXPECT_EQ(scaleColor(0x40808080u, 2.5f), 0x40FFFFFFu);
    EXPECT_EQ(scaleColor(0x400A0A0Au, 0.55f), 0x40050505u);  // 5.5 truncates
    EXPECT_EQ(scaleColor(0xFF102030u, -1.0f), 0xFF000000u);
    EXPECT_EQ(scaleColor(0x7F102030u, 0.0f), 0x7F000000u);
}

TEST(Color, ColorFromRgbReordersWebColours) {
    EXPECT_EQ(colorFromRgb(0xFFF2A8u, 255u), 0xFFA8F2FFu);
    EXPECT_EQ(colorFromRgb(0x123456u, 0x1FFu), 0xFF563412u);
    EXPECT_EQ(colorFromRgb(0xAB000000u | 0x010203u, 0u), 0x00030201u);  // bits above RGB ignored
}

TEST(Color, TablesWrapNegativeIndexes) {
    EXPECT_EQ(playerColor(-1), 0xFFC9FF57u);
    EXPECT_EQ(playerColor(8), playerColor(0));
    EXPECT_EQ(paletteColor(6), 0xFF4D4DFFu);
    EXPECT_EQ(paletteColor(-7), 0xFFE0FF57u);
    EXPECT_EQ(roleColor(-2), 0xFFFF8B4Du);
    EXPECT_EQ(roleColor(2), 0xFF84DC3Du);
    EXPECT_EQ(paletteColor(INT32_MIN), paletteColor(static_cast<int32_t>(INT32_MIN % 6 + 6)));
}

TEST(Color, EnemyColorFallsBackToTheBossTable) {
    EXPECT_EQ(enemyColor(0, 3), 0xFF4D5AFFu);
    EXPECT_EQ(enemyColor(6, 0), 0xFF7A3DFFu);
    EXPECT_EQ(enemyColor(7, 5), 0xFF3DCCA9u);
    EXPECT_EQ(enemyColor(-1, 0), 0xFF4B43E0u);
    EXPECT_EQ(enemyColor(99, -1), 0xFFFF9CC5u);
}

TEST(Color, Hash3MixesItsArgumentsModulo32Bits) {
    // Values from an independent big-integer computation reduced mod 2^32.
    struct Case {
        int32_t a, b, c;
        uint32_t expected;
    };
    const Case cases[] = {{0, 0, 0, 0u},
                          {1, 0, 0, 0x821471D6u},
                          {0, 1, 0, 0xC4ADA425u},
                          {0, 0, 1, 0x7DD3365Au},
                          {-5, 17, 123456, 0x000E8CB6u},
                          {INT32_MIN, INT32_MAX, -1, 0x3678A1D8u}};
    for (const Case& k : cases) EXPECT_EQ(hash3(k.a, k.b, k.c), k.expected) << k.a << " " << k.b << " " << k.c;
    static_assert(hash3(0, 0, 1) == 0x7DD3365Au, "usable in constant expressions");
}
