/*
 * Implements the colour helpers over the packed Color, clamping float factors and turning NaN into
 * 0 so no result leaves one byte per channel. Lookups go into the fixed colour tables through a
 * wrap-around index.
 */
#include "render/color.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<Color, 6> kPalette = {0xFF4D4DFFu, 0xFF4DE1FFu, 0xFFFF9D5Cu,
                                           0xFFFFFFFFu, 0xFF8AFF57u, 0xFFE0FF57u};
constexpr std::array<Color, 8> kPlayers = {0xFFFFE34Du, 0xFF4DA1FFu, 0xFF57FF9Cu, 0xFFB56FFFu,
                                           0xFF4DE1FFu, 0xFFFF8CB4u, 0xFFFFF1E8u, 0xFFC9FF57u};
constexpr std::array<Color, 3> kRoles = {0xFF3D8AFFu, 0xFFFF8B4Du, 0xFF84DC3Du};
constexpr std::array<Color, 7> kEnemies = {0xFF4D5AFFu, 0xFF3D9AFFu, 0xFF3DD2FFu, 0xFFFF6CB5u,
                                           0xFF9AFF4Du, 0xFFC4987Cu, 0xFF7A3DFFu};
constexpr std::array<Color, 4> kBosses = {0xFF4B43E0u, 0xFF3DCCA9u, 0xFFD9C93Du, 0xFFFF9CC5u};

// Index into a table of n entries with negative indexes wrapping from the end. Done in 64 bits so
// INT32_MIN cannot overflow.
template <size_t N>
Color wrapped(const std::array<Color, N>& table, int32_t i) {
    // Example: INT32_MIN % 6 is -2 in 64 bits, plus 6 gives index 4; -1 gives 5, the last entry.
    int64_t k = static_cast<int64_t>(i) % static_cast<int64_t>(N);
    if (k < 0) k += static_cast<int64_t>(N);
    return table[static_cast<size_t>(k)];
}

uint32_t roundChannel(float v) {
    // Channels are 0..255 here, so rounding half away from zero is floor(v + 0.5).
    return static_cast<uint32_t>(std::lround(v));
}

}  // namespace

Color withAlpha(Color c, float k) {
    const float t = std::isnan(k) ? 0.0f : std::fmin(std::fmax(k, 0.0f), 1.0f);
    // Example: alpha 255 with k = 0.5 gives 127.5, rounded to 128.
    const uint32_t a = roundChannel(static_cast<float>(colorAlpha(c)) * t);
    return (c & 0x00FFFFFFu) | a << 24;
}

Color lerpColor(Color a, Color b, float t) {
    t = std::isnan(t) ? 0.0f : std::fmin(std::fmax(t, 0.0f), 1.0f);
    uint32_t out = 0;
    // All four bytes, alpha included, are blended: 0 to 255 at t = 0.5 gives 127.5, rounded to
    // 128.
    for (int shift = 0; shift < 32; shift += 8) {
        const float x = static_cast<float>((a >> shift) & 0xFFu);
        const float y = static_cast<float>((b >> shift) & 0xFFu);
        out |= roundChannel(x + (y - x) * t) << shift;
    }
    return out;
}

Color scaleColor(Color c, float k) {
    uint32_t out = c & 0xFF000000u;
    // Alpha is copied unchanged; red, green and blue are truncated, so 200 × 1.5 = 300 clamps to
    // 255 and 101 × 0.5 = 50.5 becomes 50.
    for (int shift = 0; shift < 24; shift += 8) {
        const float v = static_cast<float>((c >> shift) & 0xFFu) * k;
        // NaN fails both comparisons and ends up 0, as does a negative product.
        const float clamped = v > 255.0f ? 255.0f : (v > 0.0f ? v : 0.0f);
        out |= static_cast<uint32_t>(clamped) << shift;
    }
    return out;
}

Color colorFromRgb(uint32_t rgb, uint32_t alpha) {
    // packColor masks each channel to a byte, so 0x112233 gives red 0x11, green 0x22, blue 0x33,
    // stored as 0xAA332211.
    return packColor(rgb >> 16, rgb >> 8, rgb, alpha);
}

Color paletteColor(int32_t i) { return wrapped(kPalette, i); }
Color playerColor(int32_t i) { return wrapped(kPlayers, i); }
Color roleColor(int32_t role) { return wrapped(kRoles, role); }

Color enemyColor(int32_t kind, int32_t variant) {
    // Kinds 0 to 6 index the enemy table directly; any other kind takes the boss table wrapped by
    // variant.
    if (kind >= 0 && kind < static_cast<int32_t>(kEnemies.size())) return kEnemies[kind];
    return wrapped(kBosses, variant);
}
