#pragma once
// The deterministic randomness of all procedural art besides hash3: smooth value noise over the
// hash lattice and the flicker of failing lamps. Both are pure functions of their arguments, so a
// level's look follows from its seed and the drawing clock alone.
#include <cstdint>

// 2D value noise in [0, 1]: the low 16 bits of hash3(corner column, corner row, seed) / 65535 at
// the corners of the cell of the given size, blended with the smoothstep (3 - 2t) t^2 in x and y.
// Cells are found with floor, so negative coordinates use the cell below and to the left. The
// cell size must not be 0.
float valueNoise(float x, float y, float cell, uint32_t seed);

// Light level of a flickering lamp: 1, or 0.08 during its off moments. A lamp burns steadily for
// about 10 s of every 13.5 s cycle and stutters in 1/17 s steps for the rest; the seed sets the
// phase, so lamps with different seeds fail at different times.
float lampFlicker(float time, uint32_t seed);

// floor(v) as an integer, held within the int32 range (NaN gives 0), so that a coordinate far
// outside any level still converts without overflow.
int32_t floorToInt(float v);
// ceil(v) as an integer, held the same way.
int32_t ceilToInt(float v);
// v truncated toward zero as an integer, held within the int32 range (NaN gives 0).
int32_t truncToInt(float v);
