// Slow ground as a cyan coolant pool with ripples, bubbles and a rim; pits as holes in the deck
// that look out into space, with a lit back wall, a blinking warning lamp and striped rims.
#include <cmath>

#include "art/station/station_art_class.h"

namespace art {

using namespace station;

namespace {

constexpr Color kPoolRim = 0xFF77665Bu;
constexpr Color kPitFade = 0xFF160E0Au;
constexpr Color kWarningLamp = 0xFF3D4AFFu;

}  // namespace

void StationArt::drawSlowGround(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const float t = view.clock;
    // The same phase in every level: the constant 5 stands where a seed would.
    const float p = 1.3f * t + 6.28f * u16(hash3(col, row, 5));
    fillRect(x, y, 40.0f, 40.0f, 0xFF50420Bu);
    const Color grid = withAlpha(0xFF241C04u, 0.6f);
    for (int32_t m = 1; m <= 3; ++m) {
        const float o = 10.0f * static_cast<float>(m);
        fillRect(x + o, y, 1.0f, 40.0f, grid);
        fillRect(x, y + o, 40.0f, 1.0f, grid);
    }
    for (int32_t m = 0; m <= 2; ++m) {
        const float fm = static_cast<float>(m);
        fillRect(x + 4.0f + 14.0f * (0.5f + 0.5f * std::sin(2.0f * fm + 0.7f * p)), y + 7.0f + 12.0f * fm + 2.5f * std::sin(fm + p),
                 14.0f + 4.0f * fm, 1.5f, withAlpha(0xFFFFF67Fu, 0.22f + 0.2f * (0.5f + 0.5f * std::sin(fm + 1.4f * p))));
    }
    const uint32_t q = cellHash(col, row, map.seed, 0xB0u);
    if (q % 3u == 0) {
        // A bubble ring that grows from 1.5 to 5.5 and fades, once a second.
        const float f = std::fmod(static_cast<float>(q % 100u) * 0.01f + 0.8f * t, 1.0f);
        strokeCircle(Vec2{x + 8.0f + static_cast<float>((q >> 8) % 24u), y + 8.0f + static_cast<float>((q >> 13) % 24u)},
                     1.5f + 4.0f * f, 1.0f, withAlpha(0xFFFFFFC8u, 0.5f * (1.0f - f)));
    }
    if (((col + row) & 1) == 0) view.addGlow(Vec2{x + 20.0f, y + 20.0f}, 46.0f, withAlpha(0xFFFFE62Fu, 0.12f));

    const Color hi = withAlpha(0xFFFFFB9Fu, 0.55f);
    if (map.tileAt(col, row - 1) != TileSlow) {
        fillRect(x, y, 40.0f, 4.0f, kPoolRim);
        fillRect(x, y + 4.0f, 40.0f, 1.5f, hi);
    }
    if (map.tileAt(col, row + 1) != TileSlow) fillRect(x, y + 37.0f, 40.0f, 3.0f, scaleColor(kPoolRim, 0.8f));
    if (map.tileAt(col - 1, row) != TileSlow) {
        fillRect(x, y, 3.0f, 40.0f, kPoolRim);
        fillRect(x + 3.0f, y, 1.5f, 40.0f, hi);
    }
    if (map.tileAt(col + 1, row) != TileSlow) fillRect(x + 37.0f, y, 3.0f, 40.0f, scaleColor(kPoolRim, 0.8f));
}

void StationArt::drawPit(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // Translucent: the space backdrop underneath shows through, and the hole's own stars with it.
    fillRect(x, y, 40.0f, 40.0f, withAlpha(0xFF0A0301u, 0.4f));
    drawStarLayer(view, Rect{x, y, 40.0f, 40.0f}, 0.12f, 13.0f, 30, 1.3f, 0.8f, map.seed ^ 0x9177u);

    const bool pitAbove = map.tileAt(col, row - 1) == TilePit;
    const bool pitBelow = map.tileAt(col, row + 1) == TilePit;
    const bool pitLeft = map.tileAt(col - 1, row) == TilePit;
    const bool pitRight = map.tileAt(col + 1, row) == TilePit;
    if (!pitAbove) {
        fillRectGradientV(x, y, 40.0f, 26.0f, 0xFF52433Au, withAlpha(kPitFade, 0.0f));
        for (int32_t m = 0; m <= 2; ++m) {
            const float fm = static_cast<float>(m);
            fillRect(x, y + 7.0f + 6.0f * fm, 40.0f, 1.0f, withAlpha(0xFF77665Bu, 0.5f - 0.15f * fm));
        }
        if ((col & 1) == 0) {
            // On 0.33 s of every 1.1 s, each column 0.13 s after the one before.
            const bool on = std::fmod(0.13f * static_cast<float>(col) + view.clock, 1.1f) < 0.33f;
            fillCircle(Vec2{x + 20.0f, y + 9.0f}, 1.6f, on ? kWarningLamp : scaleColor(kWarningLamp, 0.3f));
        }
    }
    if (!pitLeft) fillRectGradientH(x, y, 10.0f, 40.0f, withAlpha(0xFF40322Au, 0.9f), withAlpha(kPitFade, 0.0f));
    if (!pitRight) fillRectGradientH(x + 30.0f, y, 10.0f, 40.0f, withAlpha(kPitFade, 0.0f), withAlpha(0xFF40322Au, 0.9f));
    if (!pitAbove) drawHazardStripes(x, y, 40.0f, 4.0f, 0.85f);
    if (!pitBelow) drawHazardStripes(x, y + 36.0f, 40.0f, 4.0f, 0.85f);
    if (!pitLeft) drawHazardStripes(x, y, 4.0f, 40.0f, 0.85f);
    if (!pitRight) drawHazardStripes(x + 36.0f, y, 4.0f, 40.0f, 0.85f);
}

}  // namespace art
