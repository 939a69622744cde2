/*
 * Maps any level number to one of ten constant theme rows, so that levels 1 to 10 take rows 0 to 9
 * and the cycle repeats in both directions.
 */
#include "world/level_theme.h"

namespace {

// Each row's first field equals its index, so the row found by levelTheme and its themeId agree.
constexpr LevelTheme kThemes[kLevelThemeCount] = {
    {0, "THE COMPLEX", 0xFF0E0907u, 0.50f, 0.42f},
    {1, "THE TRENCHES", 0xFF456A6Eu, 0.26f, 0.52f},
    {2, "NEON CITY", 0xFF0F0706u, 0.55f, 0.40f},
    {3, "THE WARSHIP", 0xFF724F1Du, 0.28f, 0.45f},
    {4, "THE JUNGLE", 0xFF12240Eu, 0.48f, 0.50f},
    {5, "ORBITAL STATION", 0xFF090302u, 0.50f, 0.42f},
    {6, "THE OLD LAB", 0xFF0B0D0Au, 0.52f, 0.45f},
    {7, "THE REEF", 0xFF3A2806u, 0.55f, 0.30f},
    {8, "MIDNIGHT CARNIVAL", 0xFF14060Bu, 0.55f, 0.40f},
    {9, "ASTEROID COLONY", 0xFF030101u, 0.45f, 0.55f},
};

}  // namespace

// Example: level -3 gives -4 % 10 = -4 in C++, plus 10 is 6, and the final % keeps 6. Level 23
// gives 22 % 10 = 2.
const LevelTheme& levelTheme(int32_t level) {
    // In 64 bits so that level - 1 cannot overflow for the smallest int32.
    const int64_t row = ((static_cast<int64_t>(level) - 1) % kLevelThemeCount + kLevelThemeCount) % kLevelThemeCount;
    return kThemes[row];
}
