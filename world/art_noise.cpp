/*
 * Rounds floats to integers without overflow, and builds two seed-driven patterns on the hash
 * lattice: smooth noise from four hashed cell corners, and a lamp that stays lit for most of a
 * cycle and stutters in the rest.
 */
#include "world/art_noise.h"

#include <cmath>

#include "render/color.h"

namespace {

// Outside this the float has no fraction left and the int32 conversion would overflow.
constexpr float kIntLimit = 2147483520.0f;  // the largest float below 2^31

// The callers have already rounded v; this only saturates, so 3e9 gives 2147483520 instead of an
// overflowing cast, and the negative bound mirrors the positive one.
int32_t clampedInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= kIntLimit) return static_cast<int32_t>(kIntLimit);
    if (v <= -kIntLimit) return -static_cast<int32_t>(kIntLimit);
    return static_cast<int32_t>(v);
}

float corner(int32_t col, int32_t row, uint32_t seed) {
    // Only the low 16 bits are kept, so a corner lies in 0..1 inclusive and is exactly 1 when all
    // 16 bits are set.
    return static_cast<float>(hash3(col, row, static_cast<int32_t>(seed)) & 0xFFFFu) / 65535.0f;
}

}  // namespace

int32_t floorToInt(float v) { return clampedInt(std::floor(v)); }

int32_t ceilToInt(float v) { return clampedInt(std::ceil(v)); }

int32_t truncToInt(float v) { return clampedInt(std::trunc(v)); }

float valueNoise(float x, float y, float cell, uint32_t seed) {
    const float fx = x / cell;
    const float fy = y / cell;
    const int32_t ix = floorToInt(fx);
    const int32_t iy = floorToInt(fy);
    // Fractions within the cell, in [0, 1); for x = -10 and cell 40, fx = -0.25, ix = -1 and tx =
    // 0.75.
    const float tx = fx - std::floor(fx);
    const float ty = fy - std::floor(fy);
    // The smoothstep is 0 at t = 0 and 1 at t = 1, with zero slope at both ends, so the noise has
    // no kinks at cell borders; t = 0.5 gives 0.5.
    const float sx = (3.0f - 2.0f * tx) * tx * tx;
    const float sy = (3.0f - 2.0f * ty) * ty * ty;
    // Neighbours wrap like the hash's own arithmetic at the very edge of the int range.
    const int32_t ix1 = static_cast<int32_t>(static_cast<uint32_t>(ix) + 1u);
    const int32_t iy1 = static_cast<int32_t>(static_cast<uint32_t>(iy) + 1u);
    const float c00 = corner(ix, iy, seed);
    const float c10 = corner(ix1, iy, seed);
    const float c01 = corner(ix, iy1, seed);
    const float c11 = corner(ix1, iy1, seed);
    return (c00 + (c10 - c00) * sx) * (1.0f - sy) + (c01 + (c11 - c01) * sx) * sy;
}

float lampFlicker(float time, uint32_t seed) {
    // m runs through 0..5 every 5 / 0.37 ≈ 13.5 s, and seed % 97 shifts the phase; for m above
    // 1.3, about 10 s of each cycle, the lamp is steady.
    const float m = std::fmod(static_cast<float>(seed % 97u) + 0.37f * time, 5.0f);
    if (m > 1.3f) return 1.0f;
    // In the remaining ~3.5 s the hash changes every 1/17 s, and a step whose fraction exceeds
    // 0.45 stays lit.
    const uint32_t k = hash3(truncToInt(17.0f * time), static_cast<int32_t>(seed % 1000u), 7) & 0xFFFFu;
    return static_cast<float>(k) / 65535.0f > 0.45f ? 1.0f : 0.08f;
}
