// Slow ground (a dark mat of weed), pits (blue-black trenches with a rock back wall, darker down a
// run of pits) and the open sea around the level: a translucent tint over the underlay that
// deepens with the distance from the level, a shore band where it meets the level, the cliff
// below each wall and boulders at the walls' foot.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/reef/reef_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace reef;

namespace {

constexpr Color kTrenchDark = 0xFF110801u;
constexpr Color kTrenchBlue = 0xFF583A0Cu;
constexpr Color kTrenchRock = 0xFF644E50u;

// The sea's tint at a corner this many cells from the level: faint teal near it, a translucent
// blue-black from about twelve cells out.
Color seaTint(float d) {
    return lerpColor(withAlpha(0xFFA88C2Cu, 0.2f), withAlpha(0xFF110801u, 0.62f), smooth01((d - 0.8f) / 11.2f));
}

// Nearly opaque slate where a corner touches the level, gone by 1.9 cells out.
Color shoreTint(float d) { return withAlpha(0xFF48342Cu, 0.85f * (1.0f - smooth01((d - 0.45f) / 1.45f))); }

// Two boulders along the line from p to q, 6 units in from a wall's edge.
void drawWallFootBoulders(Vec2 p, Vec2 q, int32_t salt, uint32_t h, Color rock) {
    for (int32_t b = 0; b < 2; ++b) {
        const float t = 0.25f + 0.5f * static_cast<float>(b) + 0.3f * (hashUnit(h, salt + b) - 0.5f);
        const Vec2 c = add(p, mul(sub(q, p), t));
        const float r = 4.5f + 4.0f * hashUnit(h, salt + b + 2);
        fillCircle(c, r, rock);
        fillCircle(Vec2{c.x - 0.3f * r, c.y - 0.3f * r}, 0.55f * r, scaleColor(rock, 1.2f));
        if (hashUnit(h, salt + b + 4) < 0.35f)
            fillCircle(Vec2{c.x + 0.5f * r, c.y - 0.2f * r}, 2.6f,
                       lerpColor(coralColour(h >> static_cast<uint32_t>(salt + b)), kSeaShade, 0.5f));
    }
}

}  // namespace

void ReefArt::drawSlowGround(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    auto mat = [&](float cx, float cy) {
        return scaleColor(0xFF2C4434u, 0.8f + 0.4f * valueNoise(cx, cy, 70.0f, map.seed ^ 0x6E0u));
    };
    gradientTile(x, y, mat(x, y), mat(x + 40.0f, y), mat(x + 40.0f, y + 40.0f), mat(x, y + 40.0f));
    // The mat's edge darkens wherever it meets anything but more mat (the map's outside too).
    const Color e = withAlpha(0xFF18241Au, 0.55f);
    const Color e0 = withAlpha(e, 0.0f);
    if (map.tileAt(col, row - 1) != TileSlow) fillRectGradientV(x, y, 40.0f, 7.0f, e, e0);
    if (map.tileAt(col, row + 1) != TileSlow) fillRectGradientV(x, y + 33.0f, 40.0f, 7.0f, e0, e);
    if (map.tileAt(col - 1, row) != TileSlow) fillRectGradientH(x, y, 7.0f, 40.0f, e, e0);
    if (map.tileAt(col + 1, row) != TileSlow) fillRectGradientH(x + 33.0f, y, 7.0f, 40.0f, e0, e);
    const uint32_t h = cellHash(col, row, map.seed, 0x6E1Au);
    for (int32_t i = 0; i < 4; ++i)
        fillRotatedRect(Vec2{x + 6.0f + 28.0f * hashUnit(h, i), y + 6.0f + 28.0f * hashUnit(h, i + 4)}, 9.0f, 3.0f,
                        kPi * hashUnit(h, i + 8), scaleColor(0xFF26544Au, 0.8f + 0.3f * hashUnit(h, i + 12)));
    view.drawWallShadow(col, row);
}

int32_t ReefArt::pitDepth(const TileMap& map, int32_t col, int32_t row) {
    int32_t depth = 0;
    while (depth < 3 && map.tileAt(col, row - 1 - depth) == TilePit) ++depth;
    return depth;
}

void ReefArt::drawPit(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const int32_t depth = pitDepth(map, col, row);
    // From two pits down the trench is flat dark: lerpColor clamps its factor at 0.
    const float a = 0.5f * static_cast<float>(depth);
    fillRectGradientV(x, y, 40.0f, 40.0f, lerpColor(kTrenchDark, kTrenchBlue, 0.75f - a),
                      lerpColor(kTrenchDark, kTrenchBlue, std::max(0.25f - a, 0.0f)));
    const uint32_t h = cellHash(col, row, map.seed, 0x9177u);
    // The surrounding floor, a little lighter.
    const Color rim = scaleColor(roomTint(view, view.roomAt(col, row)), 1.05f);
    const bool leftOpen = map.tileAt(col - 1, row) != TilePit;
    const bool rightOpen = map.tileAt(col + 1, row) != TilePit;
    if (leftOpen)
        fillRectGradientH(x, y, 8.0f, 40.0f, withAlpha(scaleColor(kTrenchRock, 0.7f), 0.8f), withAlpha(kTrenchRock, 0.0f));
    if (rightOpen)
        fillRectGradientH(x + 32.0f, y, 8.0f, 40.0f, withAlpha(kTrenchRock, 0.0f),
                          withAlpha(scaleColor(kTrenchRock, 0.45f), 0.8f));
    if (map.tileAt(col, row - 1) != TilePit) {
        fillRectGradientV(x, y, 40.0f, 14.0f, kTrenchRock, scaleColor(kTrenchRock, 0.6f));
        fillRectGradientV(x, y + 14.0f, 40.0f, 16.0f, scaleColor(kTrenchRock, 0.6f),
                          withAlpha(scaleColor(kTrenchRock, 0.4f), 0.0f));
        for (uint32_t j = 0; j < 3; ++j)
            fillRect(x + 2.0f + 13.0f * static_cast<float>(j) + static_cast<float>((h >> (3 * j)) % 5u),
                     y + 8.0f + 6.0f * static_cast<float>(j & 1u), 6.0f + static_cast<float>((h >> (2 * j + 7)) % 6u), 1.5f,
                     black(0.35f));
        for (uint32_t j = 0; j < 3; ++j) {
            const float w = 4.0f + static_cast<float>((h >> (j + 20)) % 5u);
            const float cx = x + 4.0f + 13.0f * static_cast<float>(j) + static_cast<float>((h >> (j + 3)) % 6u);
            fillTriangle(Vec2{cx - w, y + 12.0f}, Vec2{cx + w, y + 12.0f},
                         Vec2{cx + 0.5f, y + 16.0f + static_cast<float>((h >> (j + 11)) & 7u)}, scaleColor(kTrenchRock, 0.5f));
            fillRect(cx - w, y + 11.0f, 2.0f * w, 1.5f, scaleColor(kTrenchRock, 1.2f));
        }
        fillRect(x, y, 40.0f, 3.0f, rim);
        for (uint32_t k = 0; k < 3; ++k)
            fillCircle(Vec2{x + 6.0f + 14.0f * static_cast<float>(k) + static_cast<float>((h >> (k + 5)) % 5u), y + 2.5f},
                       2.0f + 0.7f * static_cast<float>((h >> (k + 9)) % 3u), rim);
    }
    if (map.tileAt(col, row + 1) != TilePit) {
        fillRect(x, y + 34.0f, 40.0f, 3.0f, black(0.45f));
        const Color nearLip = scaleColor(rim, 0.85f);
        fillRect(x, y + 37.0f, 40.0f, 3.0f, nearLip);
        for (uint32_t j = 0; j < 3; ++j)
            fillCircle(Vec2{x + 7.0f + 13.0f * static_cast<float>(j) + static_cast<float>((h >> (j + 14)) & 3u), y + 37.5f},
                       1.8f + 0.6f * static_cast<float>((h >> (j + 18)) % 3u), nearLip);
    }
    if (leftOpen) fillRect(x, y, 2.0f, 40.0f, scaleColor(rim, 0.95f));
    if (rightOpen) fillRect(x + 38.0f, y, 2.0f, 40.0f, scaleColor(rim, 0.8f));
    if (depth >= 1 && h % 3u == 0) {
        const float s = std::max(std::sin((0.6f + hashUnit(h, 1)) * view.clock + kTwoPi * hashUnit(h, 2)), 0.0f);
        const Vec2 p{x + 8.0f + 24.0f * hashUnit(h, 3), y + 10.0f + 22.0f * hashUnit(h, 4)};
        fillCircle(p, 1.1f, withAlpha(hashUnit(h, 5) < 0.5f ? 0xFFFFF06Fu : 0xFFFF8CB5u, 0.75f * s));
        view.addGlow(p, 10.0f, withAlpha(0xFFFFD86Fu, 0.25f * s));
    }
}

void ReefArt::drawVoid(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // The distances of the cell and its eight neighbours; each corner of the tile takes the mean
    // of the four cells that meet at it.
    std::array<float, 9> d{};
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i) d[static_cast<size_t>(j * 3 + i)] = distanceAt(col - 1 + i, row - 1 + j);
    auto corner = [&](int32_t i, int32_t j) {
        const size_t k = static_cast<size_t>(j * 3 + i);
        return (d[k] + d[k + 1] + d[k + 3] + d[k + 4]) / 4.0f;
    };
    const float tl = corner(0, 0);
    const float tr = corner(1, 0);
    const float bl = corner(0, 1);
    const float br = corner(1, 1);
    gradientTile(x, y, seaTint(tl), seaTint(tr), seaTint(br), seaTint(bl));
    if (std::min(std::min(tl, tr), std::min(bl, br)) > 2.0f) return;
    gradientTile(x, y, shoreTint(tl), shoreTint(tr), shoreTint(br), shoreTint(bl));

    const uint32_t h = cellHash(col, row, map.seed, 0xE7u);
    const Color rock = lerpColor(0xFF58424Au, kSeaShade, 0.45f);
    if (map.tileAt(col, row - 1) == TileWall) {
        // The underwater cliff below the wall.
        fillRectGradientV(x, y, 40.0f, 40.0f, 0xFF34242Au, withAlpha(lerpColor(0xFF34242Au, kSeaShade, 0.5f), 0.0f));
        for (uint32_t i = 0; i < 3; ++i)
            fillRect(x + static_cast<float>((h >> (4 * i)) % 12u), y + 8.0f + 9.0f * static_cast<float>(i),
                     14.0f + static_cast<float>((h >> (3 * i + 1)) & 15u), 1.5f, black(0.3f - 0.07f * static_cast<float>(i)));
        if (h % 3u == 0)
            fillCircle(Vec2{x + 8.0f + 24.0f * hashUnit(h, 9), y + 5.0f}, 3.0f,
                       lerpColor(coralColour(h >> 5), kSeaShade, 0.35f));
        if ((h & 3u) == 1) {
            const float v = hashUnit(h, 10);
            drawLine(Vec2{x + 10.0f + 20.0f * v, y}, Vec2{x + 12.0f + 20.0f * v, y + 14.0f}, 1.5f,
                     lerpColor(0xFF3A7A5Eu, kSeaShade, 0.4f));
        }
    }
    if (map.tileAt(col, row + 1) == TileWall) drawWallFootBoulders(Vec2{x, y + 34.0f}, Vec2{x + 40.0f, y + 34.0f}, 0, h, rock);
    if (map.tileAt(col - 1, row) == TileWall) drawWallFootBoulders(Vec2{x + 6.0f, y}, Vec2{x + 6.0f, y + 40.0f}, 10, h, rock);
    if (map.tileAt(col + 1, row) == TileWall)
        drawWallFootBoulders(Vec2{x + 34.0f, y}, Vec2{x + 34.0f, y + 40.0f}, 20, h, rock);
}

}  // namespace art
