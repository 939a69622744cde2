#pragma once
// The colour type of all drawing, the helpers every fade, tint and shade goes through, the fixed
// colour tables of players, roles, enemies and palette slots, and the integer hash that gives
// procedural art its stable randomness. All pure.
#include <cstdint>

// Packed 0xAABBGGRR: red in the low byte, so on a little-endian machine the bytes in memory are
// R, G, B, A, the order the vertex format and the GPU expect.
using Color = uint32_t;

inline constexpr Color kWhite = 0xFFFFFFFFu;
inline constexpr Color kBlack = 0xFF000000u;

constexpr uint32_t colorRed(Color c) { return c & 0xFFu; }
constexpr uint32_t colorGreen(Color c) { return (c >> 8) & 0xFFu; }
constexpr uint32_t colorBlue(Color c) { return (c >> 16) & 0xFFu; }
constexpr uint32_t colorAlpha(Color c) { return c >> 24; }

// Channels are masked to one byte each.
constexpr Color packColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r & 0xFFu) | (g & 0xFFu) << 8 | (b & 0xFFu) << 16 | (a & 0xFFu) << 24;
}

// c with its alpha multiplied by k (clamped to 0..1), rounded half away from zero.
Color withAlpha(Color c, float k);
// Per channel, alpha included: a + (b - a) * t with t clamped to 0..1, rounded.
Color lerpColor(Color a, Color b, float t);
// Red, green and blue multiplied by k, clamped to 0..255 and truncated; alpha kept.
Color scaleColor(Color c, float k);
// A colour written in the usual web order 0xRRGGBB plus an alpha (only its low byte counts).
Color colorFromRgb(uint32_t rgb, uint32_t alpha);

// Fixed tables, indexed modulo their size with negative indexes wrapping (-1 is the last entry).
Color paletteColor(int32_t i);   // 6 entries
Color playerColor(int32_t i);    // 8 entries
Color roleColor(int32_t role);   // DPS, TANK, HEALER
// Enemy kinds 0 to 6 have their own accent; the boss (kind 7) and any other kind take the boss
// table at variant mod 4.
Color enemyColor(int32_t kind, int32_t variant);

// Integer hash of three values, mod 2^32: the stable randomness of procedural art, so the same
// cell, index and seed draw the same picture every frame. hash3(0, 0, 0) is 0.
constexpr uint32_t hash3(int32_t a, int32_t b, int32_t c) {
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u -
                 static_cast<uint32_t>(c) * 2048144777u;
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return h;
}
