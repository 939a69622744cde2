#pragma once
// The ten-row level table: which look draws each level of a run, which music plays, its name,
// the colour behind the world and the strengths of the screen-edge vignette and wall shadows.
#include <cstdint>

#include "render/color.h"

struct LevelTheme {
    uint8_t themeId;  // 0-9: the ThemeArt (3-9; 0-2 use the built-in look) and the music track
    const char* name;
    Color clearColor;
    float vignette;      // alpha of the dark screen-edge gradients
    float wallShadow;    // alpha of the wall shadows on floor cells
};

inline constexpr int32_t kLevelThemeCount = 10;

// Row (level - 1) mod 10, wrapped to 0..9 for every integer (level 0 is row 9). Rows live for the
// whole program, so callers keep pointers to them and compare those.
const LevelTheme& levelTheme(int32_t level);
