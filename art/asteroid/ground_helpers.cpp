// Small shapes and colours shared by the colony's tile looks and installations: boot prints,
// boulders, craters, hazard stripes, the floor and surface colours taken at grid corners (so
// neighbouring tiles meet without a seam) and the outer corners of the hull.
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"
#include "world/art_noise.h"

namespace art {

namespace asteroid {

// Scales the colour's own alpha by k instead of replacing it. colorAlpha gives 0–255, and
// withAlpha takes a 0–1 fraction, hence the division by 255. For example, an opaque colour with k
// = 0.5 yields 255 × 0.5 / 255 = 0.5.
Color atOpacity(Color c, float k) { return withAlpha(c, static_cast<float>(colorAlpha(c)) * k / 255.0f); }

}  // namespace asteroid

using namespace asteroid;

void AsteroidArt::drawBootPrint(Vec2 p, float a, float k) {
    fillRotatedRect(p, 6.5f, 3.6f, a, withAlpha(kShadow, 0.3f * k));
    fillRotatedRect(vadd(p, Vec2{1.2f * std::cos(a), 1.2f * std::sin(a)}), 1.2f, 3.0f, a, withAlpha(0xFF8C969Au, 0.25f * k));
}

// h fixes the shape, so the same hash always gives the same boulder. h % 3 gives 5 to 7 sides, and
// a hash fraction times 3 sets the turn. The layers go from back to front: an offset shadow
// down-right, a darker full polygon, a smaller lit polygon shifted up-left, then a highlight
// circle. Each layer takes k.
void AsteroidArt::drawBoulder(Vec2 c, float r, uint32_t h, Color color, float k) {
    const int32_t sides = 5 + static_cast<int32_t>(h % 3u);
    const float q = hashFraction(h, 3) * 3.0f;
    fillEllipse(c.x + 0.7f * r, c.y + 0.5f * r, 1.15f * r, 0.72f * r, withAlpha(kShadow, 0.8f * k));
    fillPolygon(c, sides, r, q, atOpacity(scaleColor(color, 0.62f), k));
    fillPolygon(Vec2{c.x - 0.14f * r, c.y - 0.16f * r}, sides, 0.82f * r, q, atOpacity(color, k));
    fillCircle(Vec2{c.x - 0.36f * r, c.y - 0.4f * r}, 0.32f * r, atOpacity(scaleColor(color, 1.22f), k));
}

// The layers are drawn back to front: a dark outer rim to the lower right at 0.55 of k, a light
// rim up-left, the shadowed bowl, a floor shifted down-right, then a small inner patch.
void AsteroidArt::drawCrater(Vec2 c, float r, Color color, float k) {
    // Every bowl is squashed to 0.84 of its width, the low sun's angle.
    auto oval = [](float x, float y, float rx, Color col) { fillEllipse(x, y, rx, rx * 0.84f, col); };
    oval(c.x + 0.16f * r, c.y + 0.14f * r, 1.22f * r, atOpacity(scaleColor(color, 0.74f), 0.55f * k));
    oval(c.x - 0.04f * r, c.y - 0.04f * r, 1.13f * r, atOpacity(scaleColor(color, 1.2f), k));
    oval(c.x, c.y, r, atOpacity(kShadow, k));
    oval(c.x + 0.17f * r, c.y + 0.17f * r * 0.84f, 0.83f * r, atOpacity(scaleColor(color, 0.86f), k));
    fillEllipse(c.x + 0.3f * r, c.y + 0.26f * r * 0.84f, 0.42f * r, 0.34f * r * 0.84f,
                atOpacity(scaleColor(color, 0.94f), 0.7f * k));
}

// The four special room kinds have fixed colours. Every other room takes one of five templates by
// templateIndex % 5, so any index stays in range; for example, index 7 picks kTemplates[2].
Color AsteroidArt::roomFloorColor(const Room& room) {
    static constexpr Color kTemplates[5] = {0xFF483D36u, 0xFF423D3Au, 0xFF483F33u, 0xFF453A3Bu, 0xFF433E37u};
    switch (room.kind) {
    case RoomStart:
        return 0xFF4A4032u;
    case RoomSide:
        return 0xFF323E43u;
    case RoomSecret:
        return 0xFF482F39u;
    case RoomLast:
        return 0xFF3A3141u;
    default:
        return kTemplates[room.templateIndex % 5u];
    }
}

// The colour depends only on the seed and the grid corner, so tiles that share a corner get the
// same colour. A wide noise at scale 300 blends two greys, and a finer noise at scale 110 sets the
// brightness factor, 0.92 plus up to 0.14.
Color AsteroidArt::bareFloorColorAt(const TileMap& map, int32_t col, int32_t row) {
    const float x = tileX(col);
    const float y = tileX(row);
    const Color base = lerpColor(0xFF5F6A6Fu, 0xFF62686Au, valueNoise(x, y, 300.0f, map.seed ^ 0xA1u));
    return scaleColor(base, 0.92f + 0.14f * valueNoise(x, y, 110.0f, map.seed ^ 0xA2u));
}

// This follows the same corner scheme as the bare floor, with other seeds so its noise is
// independent. The blend reaches at most 0.8 of the way to the darker grey, and the brightness
// runs from 0.9 up to 1.08.
Color AsteroidArt::surfaceColorAt(const TileMap& map, int32_t col, int32_t row) {
    const float x = tileX(col);
    const float y = tileX(row);
    const Color base = lerpColor(0xFF3F3E3Eu, 0xFF33302Eu, 0.8f * valueNoise(x, y, 520.0f, map.seed ^ 0x3A3Eu));
    return scaleColor(base, 0.9f + 0.18f * valueNoise(x, y, 130.0f, map.seed ^ 0xF7u));
}

// The dark plate is always drawn; stripes follow only if there is room for one. Each stripe is 5
// wide, repeats every 10, and slants by 0.6 of the cross size. For example, alongX with w = 40 and
// h = 10 gives slant 6, and the loop draws stripes at o = 0, 10 and 20.
void AsteroidArt::drawHazardStripes(float x, float y, float w, float h, bool alongX, float k) {
    fillRect(x, y, w, h, withAlpha(0xFF1A1615u, 0.85f * k));
    const float run = alongX ? w : h;
    const float slant = 0.6f * (alongX ? h : w);
    if (run < slant + 6.0f) return;
    const Color stripe = withAlpha(0xFF2EB0FFu, 0.8f * k);
    for (float o = 0.0f; o + 6.0f + slant <= run; o += 10.0f) {
        if (alongX) {
            fillQuad(Vec2{x + o, y + h}, Vec2{x + o + 5.0f, y + h}, Vec2{x + o + 5.0f + slant, y}, Vec2{x + o + slant, y}, stripe);
        } else {
            fillQuad(Vec2{x, y + o}, Vec2{x, y + o + 5.0f}, Vec2{x + w, y + o + 5.0f + slant}, Vec2{x + w, y + o + slant}, stripe);
        }
    }
}

// This applies only to walls of wallKind 1. It returns 0 to 3 when exactly one vertical and one
// horizontal neighbour are non-void, and -1 otherwise. For example, non-void below and to the
// right returns 0.
int32_t AsteroidArt::wallCorner(const TileMap& m, int32_t col, int32_t row) const {
    if (infoAt(col, row).wallKind != 1) return -1;
    const bool up = m.tileAt(col, row - 1) != TileVoid;
    const bool down = m.tileAt(col, row + 1) != TileVoid;
    const bool left = m.tileAt(col - 1, row) != TileVoid;
    const bool right = m.tileAt(col + 1, row) != TileVoid;
    if (!up && !left && down && right) return 0;
    if (!up && !right && down && left) return 1;
    if (!down && !left && up && right) return 2;
    if (!down && !right && up && left) return 3;
    return -1;
}

}  // namespace art
