/*
 * Tests the packed colour helpers: alpha scaling, per-channel interpolation, brightness scaling,
 * conversion from 0xRRGGBB web values, the fixed palette, player, role, enemy and boss tables with
 * their index wrapping, and the hash3 mixer. A Color holds alpha in the top byte and red in the
 * bottom byte, so web input comes back with red and blue swapped and alpha on top. Every test
 * compares exact packed values, so each rounding and clamping rule shows directly.
 */
#include "render/color.h"

#include <gtest/gtest.h>

#include <string>

TEST(Color, WithAlphaScalesOnlyTheAlphaAndClampsK) {
    EXPECT_EQ(withAlpha(0xFF336699u, 0.5f), 0x80336699u);  // 127.5 rounds up
    EXPECT_EQ(withAlpha(0xFF336699u, 2.0f), 0xFF336699u);
    EXPECT_EQ(withAlpha(0xFF336699u, -1.0f), 0x00336699u);
    EXPECT_EQ(withAlpha(0x80FFFFFFu, 0.25f), 0x20FFFFFFu);
}

TEST(Color, LerpColorRoundsEveryChannelAndClampsT) {
    // Each of the four bytes is mixed on its own: 0 to 255 at 0.5 is 127.5, which rounds to 0x80.
    // A t above 1 or below 0 clamps to the end colours.
    EXPECT_EQ(lerpColor(0u, 0xFFFFFFFFu, 0.5f), 0x80808080u);
    EXPECT_EQ(lerpColor(0x10203040u, 0xF0E0D0C0u, 1.5f), 0xF0E0D0C0u);
    EXPECT_EQ(lerpColor(0x10203040u, 0xF0E0D0C0u, -3.0f), 0x10203040u);
    // Downward mixes round too: 200 + (100 - 200) * 0.505 = 149.5 -> 150.
    EXPECT_EQ(colorRed(lerpColor(200u, 100u, 0.505f)), 149u + 1u);
}

TEST(Color, ScaleColorTruncatesClampsAndKeepsAlpha) {
    // scaleColor multiplies red, green and blue, truncates, and caps at 255, leaving alpha as it
    // is. 0x80 × 2.5 = 320 gives 255, 10 × 0.55 = 5.5 gives 5, and negative factors give 0.
    EXPECT_EQ(scaleColor(0x40808080u, 2.5f), 0x40FFFFFFu);
    EXPECT_EQ(scaleColor(0x400A0A0Au, 0.55f), 0x40050505u);  // 5.5 truncates
    EXPECT_EQ(scaleColor(0xFF102030u, -1.0f), 0xFF000000u);
    EXPECT_EQ(scaleColor(0x7F102030u, 0.0f), 0x7F000000u);
}

TEST(Color, ColorFromRgbReordersWebColours) {
    // 0xFFF2A8 has red FF, green F2 and blue A8, so the packed result is alpha FF, then blue,
    // green, red. An alpha argument of 0x1FF comes out as 0xFF.
    EXPECT_EQ(colorFromRgb(0xFFF2A8u, 255u), 0xFFA8F2FFu);
    EXPECT_EQ(colorFromRgb(0x123456u, 0x1FFu), 0xFF563412u);
    EXPECT_EQ(colorFromRgb(0xAB000000u | 0x010203u, 0u), 0x00030201u);  // bits above RGB ignored
}

// Every entry of the four tables, each written twice: packed, and as the red, green and blue it
// stands for, so a slip in either form shows.
TEST(Color, EveryTableEntry) {
    struct Entry {
        const char* table;
        int32_t index;
        Color packed;
        uint32_t r, g, b;
    };
    const Entry entries[] = {
        {"palette", 0, 0xFF4D4DFFu, 255, 77, 77},     {"palette", 1, 0xFF4DE1FFu, 255, 225, 77},
        {"palette", 2, 0xFFFF9D5Cu, 92, 157, 255},    {"palette", 3, 0xFFFFFFFFu, 255, 255, 255},
        {"palette", 4, 0xFF8AFF57u, 87, 255, 138},    {"palette", 5, 0xFFE0FF57u, 87, 255, 224},
        {"player", 0, 0xFFFFE34Du, 77, 227, 255},     {"player", 1, 0xFF4DA1FFu, 255, 161, 77},
        {"player", 2, 0xFF57FF9Cu, 156, 255, 87},     {"player", 3, 0xFFB56FFFu, 255, 111, 181},
        {"player", 4, 0xFF4DE1FFu, 255, 225, 77},     {"player", 5, 0xFFFF8CB4u, 180, 140, 255},
        {"player", 6, 0xFFFFF1E8u, 232, 241, 255},    {"player", 7, 0xFFC9FF57u, 87, 255, 201},
        {"role", 0, 0xFF3D8AFFu, 255, 138, 61},       {"role", 1, 0xFFFF8B4Du, 77, 139, 255},
        {"role", 2, 0xFF84DC3Du, 61, 220, 132},       {"enemy", 0, 0xFF4D5AFFu, 255, 90, 77},
        {"enemy", 1, 0xFF3D9AFFu, 255, 154, 61},      {"enemy", 2, 0xFF3DD2FFu, 255, 210, 61},
        {"enemy", 3, 0xFFFF6CB5u, 181, 108, 255},     {"enemy", 4, 0xFF9AFF4Du, 77, 255, 154},
        {"enemy", 5, 0xFFC4987Cu, 124, 152, 196},     {"enemy", 6, 0xFF7A3DFFu, 255, 61, 122},
        {"boss", 0, 0xFF4B43E0u, 224, 67, 75},        {"boss", 1, 0xFF3DCCA9u, 169, 204, 61},
        {"boss", 2, 0xFFD9C93Du, 61, 201, 217},       {"boss", 3, 0xFFFF9CC5u, 197, 156, 255},
    };
    // Tables are picked by name. The enemy table is read with variant 0, and the boss table
    // through kind 7, which selects it.
    for (const Entry& e : entries) {
        const std::string table = e.table;
        Color got = 0;
        if (table == "palette") got = paletteColor(e.index);
        if (table == "player") got = playerColor(e.index);
        if (table == "role") got = roleColor(e.index);
        if (table == "enemy") got = enemyColor(e.index, 0);
        if (table == "boss") got = enemyColor(7, e.index);
        EXPECT_EQ(got, e.packed) << e.table << " " << e.index;
        // Each entry is rebuilt with packColor(r, g, b, 255), so a wrong byte order in either the
        // table or packColor fails here.
        EXPECT_EQ(got, packColor(e.r, e.g, e.b, 255)) << e.table << " " << e.index;
    }
}

TEST(Color, TablesWrapNegativeIndexes) {
    // Indexes wrap to the table size, negatives included: player −1 is 7, palette 6 is 0 and −7 is
    // 5, role −2 is 1.
    EXPECT_EQ(playerColor(-1), 0xFFC9FF57u);
    EXPECT_EQ(playerColor(8), playerColor(0));
    EXPECT_EQ(paletteColor(6), 0xFF4D4DFFu);
    EXPECT_EQ(paletteColor(-7), 0xFFE0FF57u);
    EXPECT_EQ(roleColor(-2), 0xFFFF8B4Du);
    EXPECT_EQ(roleColor(2), 0xFF84DC3Du);
    // In C++, INT32_MIN % 6 is −2, so the expected slot is 4. The most negative index must land on
    // that same slot.
    EXPECT_EQ(paletteColor(INT32_MIN), paletteColor(static_cast<int32_t>(INT32_MIN % 6 + 6)));
}

TEST(Color, EnemyColorFallsBackToTheBossTable) {
    // Kinds 0 to 6 use the enemy table and ignore the variant. Any other kind (7, −1, 99) reads
    // the boss table by the variant, wrapped: 5 gives 1 and −1 gives 3.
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
