// Walls: blocks of reef rock seen from above, overgrown with coral. The top is a noise-shaded slab
// with boulders, lit rims towards open ground, polyps and one or two growths; where open ground
// lies below, the lower part of the cell is the wall's front face, with stones, barnacles, now
// and then an anemone and, rarely, a moray eel peering out of its hole.
#include <algorithm>
#include <cmath>

#include "art/reef/reef_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace reef;

namespace {

// Three lumps from p to q along a lit rim.
void drawEdgeLumps(Vec2 p, Vec2 q, Color c, int32_t salt, uint32_t h) {
    // The lumps sit near a third, a half and five sixths of the way from p to q, each jittered by
    // up to ±0.09 of the span. Their radii run from 2.4 to 3.8.
    for (int32_t i = 0; i < 3; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / 3.0f + 0.18f * (hashUnit(h, salt + i) - 0.5f);
        fillCircle(add(p, mul(sub(q, p), t)), 2.4f + 1.4f * hashUnit(h, salt + i + 3), c);
    }
}

// The eel's hole is centred 20 units across the cell and 8 below the top of the front face. peek,
// from 0 to 1, lowers the head by up to 3 units and makes it taller. The mouth opens only while
// jaw is positive.
void drawMoray(float x, float fy, uint32_t h, float t) {
    const float ex = x + 20.0f;
    const float ey = fy + 8.0f;
    const float peek = 0.5f + 0.5f * std::sin(0.5f * t + kTwoPi * hashUnit(h, 1));
    const float jaw = std::sin(2.3f * t + 6.0f * hashUnit(h, 2));
    fillEllipse(ex, ey, 6.0f, 4.5f, 0xFF100A0Cu);
    const float hy = ey + 1.0f + 3.0f * peek;
    fillEllipse(ex, hy, 3.6f, 3.0f + peek, 0xFF3A7A6Eu);
    fillCircle(Vec2{ex - 1.4f, hy - 0.5f}, 0.8f, 0xFF70E0F0u);
    fillCircle(Vec2{ex + 1.4f, hy - 0.5f}, 0.8f, 0xFF70E0F0u);
    fillRect(ex - 1.8f, hy + 1.5f, 3.6f, 0.6f + 1.4f * std::max(jaw, 0.0f), 0xFF14141Au);
}

// The front face covers the lowest 15 units of the cell, below the 25-unit top. It is shaded from
// 0.58 down to 0.34 of the base colour and has a lit lip along its top edge.
void drawFrontFace(const ArtView& view, float x, float y, uint32_t h, Color base) {
    const float fy = y + 25.0f;
    fillRectGradientV(x, fy, 40.0f, 15.0f, scaleColor(base, 0.58f), scaleColor(base, 0.34f));
    fillRect(x, fy, 40.0f, 1.5f, scaleColor(base, 1.2f));
    for (uint32_t i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        fillCircle(Vec2{x + 5.0f + 14.0f * fi + static_cast<float>((h >> (3 * i)) % 5u),
                        fy + 8.0f + static_cast<float>((h >> (2 * i + 9)) % 3u)},
                   3.0f + static_cast<float>((h >> (i + 4)) % 3u), scaleColor(base, 0.42f + 0.08f * fi));
    }
    // Points 0 and 1 each get a cluster of three small grey pentagons. Point 2 becomes a single
    // purple dot.
    for (uint32_t i = 0; i < 3; ++i) {
        const Vec2 q{x + 4.0f + static_cast<float>((h >> (4 * i + 13)) & 31u), fy + 4.0f + static_cast<float>((h >> (3 * i + 17)) & 7u)};
        if (i == 2) {
            fillCircle(q, 2.0f, scaleColor(0xFF8A6AC8u, 0.7f));
            continue;
        }
        for (int32_t j = 0; j < 3; ++j) {
            const float fj = static_cast<float>(j);
            const float odd = static_cast<float>(j & 1);
            fillPolygon(Vec2{q.x + 2.6f * fj - 2.6f, q.y + 1.5f * odd}, 5, 1.4f + 0.4f * odd, 0.3f * fj,
                        scaleColor(0xFF7A858Au, 0.8f + 0.15f * fj));
        }
    }
    // The eel appears on hashes divisible by 19. The anemone is checked only when there is no eel.
    if (h % 19u == 0) {
        drawMoray(x, fy, h, view.clock);
    } else if (h % 7u == 3) {
        ReefArt::drawAnemone(Vec2{x + 12.0f + static_cast<float>((h >> 7) & 15u), fy + 7.0f}, 5.5f, coralColour(h >> 3),
                             view.clock, h, false);
    }
    fillRect(x, fy + 13.5f, 40.0f, 1.5f, black(0.35f));
}

}  // namespace

// Returns 25 when the cell below is open, leaving 15 units for the front face, and 40 when it is
// not.
float ReefArt::wallTopHeight(const TileMap& map, int32_t col, int32_t row) {
    return isOpen(map, col, row + 1) ? 25.0f : 40.0f;
}

void ReefArt::drawWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const uint32_t seed = map.seed;
    const float x = tileX(col);
    const float y = tileX(row);
    const uint32_t h = cellHash(col, row, seed, 0x77u);
    const bool south = isOpen(map, col, row + 1);
    const float top = wallTopHeight(map, col, row);
    // The moduli below are 12 or 27, 33 or 18, 23 or 8, 25 or 10: never zero for either height.
    const uint32_t topSpan = static_cast<uint32_t>(top);

    // v maps the low 16 bits of a second hash to the range 0..1, so each wall's brightness varies
    // between 0.9 and 1.06 on top of the noise.
    const float v = static_cast<float>(cellHash(col, row, seed, 0x3Du) & 0xFFFFu) / 65535.0f;
    const Color base =
        scaleColor(lerpColor(0xFF5A404Cu, 0xFF584C3Du, valueNoise(x, y, 180.0f, seed ^ 0x3Cu)), 0.9f + 0.16f * v);
    fillRect(x, y, 40.0f, 40.0f, base);

    for (uint32_t i = 0; i < 3; ++i) {
        // For a top of 25, y ranges from +7 to +18, so the largest boulder (radius 8) stays above
        // the front face. Each boulder's shadow copy, offset 1.5 down and right, goes under it.
        const Vec2 c{x + 7.0f + static_cast<float>((h >> (5 * i)) % 26u), y + 7.0f + static_cast<float>((h >> (5 * i + 2)) % (topSpan - 13u))};
        const float r = 5.0f + 1.5f * static_cast<float>(i);
        fillCircle(Vec2{c.x + 1.5f, c.y + 1.5f}, r, scaleColor(base, 0.8f));
        fillCircle(c, r, scaleColor(base, i == 1 ? 0.9f : 1.1f));
    }

    // Rims are lit only where they face open water. The north rim is brightest, the west rim is
    // lit and the east rim is darkened, as light from the upper left would give.
    if (isOpen(map, col, row - 1)) {
        drawEdgeLumps(Vec2{x, y + 1.0f}, Vec2{x + 40.0f, y + 1.0f}, scaleColor(base, 1.3f), 10, h);
        fillRect(x, y, 40.0f, 2.5f, scaleColor(base, 1.45f));
    }
    if (isOpen(map, col - 1, row)) {
        drawEdgeLumps(Vec2{x + 1.0f, y}, Vec2{x + 1.0f, y + top}, scaleColor(base, 1.15f), 20, h);
        fillRect(x, y, 2.0f, top, scaleColor(base, 1.28f));
    }
    if (isOpen(map, col + 1, row)) {
        drawEdgeLumps(Vec2{x + 39.0f, y}, Vec2{x + 39.0f, y + top}, scaleColor(base, 0.9f), 30, h);
        fillRect(x + 38.0f, y, 2.0f, top, scaleColor(base, 0.68f));
    }

    for (uint32_t i = 0; i < 3; ++i)
        fillCircle(Vec2{x + 4.0f + static_cast<float>((h >> (5 * i + 1)) & 31u), y + 4.0f + static_cast<float>((h >> (5 * i + 3)) % (topSpan - 7u))},
                   1.6f + 0.5f * static_cast<float>(i), coralColour(h >> (3 * i + 7)));
    // Kinds 9 and 10 are bare rock: about two walls in eleven carry no main growth.
    drawReefFeature(view, col, row, h, static_cast<int32_t>((h >> 4) % 11u),
                    Vec2{x + 12.0f + static_cast<float>((h >> 16) % 17u), y + 9.0f + static_cast<float>((h >> 20) % (topSpan - 17u))},
                    0.85f + 0.3f * hashUnit(h, 40), top);
    const uint32_t m = cellHash(col, row, seed, 0x78u);
    // A second hash adds a smaller growth (scale 0.55) on about 2 walls in 5. It draws only from
    // kinds 0 to 8, so it is never bare rock.
    if (m % 5u < 2u)
        drawReefFeature(view, col, row, m, static_cast<int32_t>((m >> 4) % 9u),
                        Vec2{x + 8.0f + static_cast<float>((m >> 16) % 25u), y + 8.0f + static_cast<float>((m >> 20) % (topSpan - 15u))},
                        0.55f, top);

    // The front face is painted last, over the lower 15 units of the cell.
    if (south) drawFrontFace(view, x, y, h, base);
}

}  // namespace art
