/*
 * Checks that levelTheme maps any level onto ten shared theme rows, and that a few built-in rows
 * keep fixed values.
 */
#include "world/level_theme.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(LevelTheme, EveryLevelWrapsOntoTheTenRows) {
    struct Case {
        int32_t level;
        uint8_t themeId;
    };
    // The cases match (level - 1) mod 10 kept in 0..9 without overflow: 0 gives 9, -5 gives 4,
    // INT32_MIN gives 1 and INT32_MAX gives 6.
    const Case cases[] = {{1, 0}, {10, 9}, {11, 0}, {21, 0}, {0, 9}, {-5, 4}, {3, 2}, {INT32_MIN, 1}, {INT32_MAX, 6}};
    for (const Case& c : cases) EXPECT_EQ(levelTheme(c.level).themeId, c.themeId) << c.level;
    // Rows are shared: callers compare the pointers to notice a change of theme entry.
    EXPECT_EQ(&levelTheme(1), &levelTheme(11));
    EXPECT_NE(&levelTheme(1), &levelTheme(2));
}

TEST(LevelTheme, BuiltInLooksKeepTheirRows) {
    EXPECT_EQ(std::string(levelTheme(1).name), "THE COMPLEX");
    EXPECT_EQ(levelTheme(2).clearColor, 0xFF456A6Eu);
    EXPECT_FLOAT_EQ(levelTheme(3).vignette, 0.55f);
    EXPECT_FLOAT_EQ(levelTheme(3).wallShadow, 0.40f);
    EXPECT_EQ(std::string(levelTheme(9).name), "MIDNIGHT CARNIVAL");
}
