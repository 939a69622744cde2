// Walls of the jungle: a mass of dense foliage with leaves poking over every open edge, and where
// the ground in front is open, a low cliff face with stone blocks at its foot. Drawn in the second
// tile pass, after every ground cell, so the leaves may overhang the ground.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

// The foliage fills the whole cell over a wall or void and leaves this much above open ground,
// whose remaining 17 units are the cliff face.
constexpr float kFoliageOverGround = 23.0f;

// Places five leaves along one edge. Leaf i starts 8.5·i + 3 units along dir from start, plus a
// hash-scaled shift of 4·h(i), and is pushed 1.5 units out along normal; for i = 4 that is 37 +
// 4·h(4). Each leaf points along the normal's angle, tilted by (h(i + 6) − 0.5)·1.3 rad. Its
// colour is leafColour(s >> i), so callers give each edge a differently shifted seed and the edges
// look different.
void drawLeafFringe(Vec2 start, Vec2 dir, Vec2 normal, uint32_t s, float brightness) {
    const HashDraw h{s};
    const float outward = std::atan2(normal.y, normal.x);
    for (int32_t i = 0; i < 5; ++i) {
        const Vec2 p = along(along(start, dir, 8.5f * static_cast<float>(i) + 3.0f + h(i) * 4.0f), normal, 1.5f);
        fillLeaf(p, h(i + 12) * 5.0f + 8.0f, 4.5f, outward + (h(i + 6) - 0.5f) * 1.3f,
                 scaleColor(leafColour(s >> i), brightness));
    }
}

// Layers the boulder from back to front: an offset shadow, a dim rim, the body shifted up and
// left, a highlight, five radial cracks from hash draws 50 to 54, then a translucent patch and an
// arc near the rim. The radii r − 1.6 and r − 1.5 need r well above 1.6. drawWall passes 12 plus
// 4·h(32).
void drawBoulder(Vec2 c, float r, uint32_t s) {
    const HashDraw h{s};
    const Color e = earthTone(s);
    fillCircle(add(c, Vec2{3.0f, 4.0f}), r + 2.0f, black(0.4f));
    fillCircle(c, r, scaleColor(e, 0.5f));
    fillCircle(sub(c, Vec2{0.8f, 1.0f}), r - 1.6f, e);
    fillCircle(sub(c, Vec2{0.25f * r, 0.3f * r}), 0.55f * r, scaleColor(e, 1.15f));
    const Color crack = scaleColor(e, 0.7f);
    for (int32_t k = 50; k <= 54; ++k) {
        const Vec2 d = polar(h(k) * kTwoPi);
        drawLine(along(c, d, 0.3f * r), along(c, d, r - 1.5f), 1.1f, crack);
    }
    fillCircle(sub(c, Vec2{0.3f * r, 0.36f * r}), 0.42f * r, withAlpha(0xFF2E7A4Eu, 0.7f));
    fillArc(c, r - 1.5f, r + 0.8f, h(38) * 40.0f + 200.0f, h(39) * 30.0f + 320.0f, 0xFF245A3Bu);
}

// Spreads the leaves evenly round centre. Leaf i points at i·2π/leaves + baseAngle plus hash
// jitter, so four leaves sit a quarter turn apart. Each leaf is drawn as an offset shadow, then
// the body, then a midrib from the centre. Its shade is 0.78 + 0.4·upperLeftLight(angle), so
// leaves facing the light read brighter. The hash indexes 8·c + i keep the draws of clusters 0 to
// 2 apart while leaves stays at most 8.
void drawLeafCluster(Vec2 centre, int32_t leaves, Color colour, float baseAngle, const HashDraw& h, int32_t c) {
    for (int32_t i = 0; i < leaves; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(leaves) + baseAngle +
                        (h(8 * c + i + 12) - 0.5f) * 0.6f;
        const float e = h(8 * c + i + 40) * 6.0f + 11.0f;
        const float shade = upperLeftLight(a) * 0.4f + 0.78f;
        const Vec2 d = polar(a);
        const Vec2 p = along(centre, d, e * 0.5f);
        fillLeaf(add(p, Vec2{1.5f, 2.0f}), e, 0.55f * e, a, black(0.3f));
        fillLeaf(p, e, 0.55f * e, a, scaleColor(colour, shade));
        drawLine(centre, along(centre, d, 0.8f * e), 0.8f, scaleColor(colour, 1.3f * shade));
    }
}

// Draws one stone, or two when bit 0 of g is set. Each stone is a seven-sided polygon: shadow,
// body, an inset lighter face and a highlight, then a translucent cap and three specks. The
// vertical scatter is foliage − 20, never below 2. Over a cliff cell (foliage 23) that leaves only
// 3 units, so the stones stay inside the foliage band; over a full cell it is 20.
void drawStones(float x, float y, float foliage, uint32_t g, const HashDraw& h) {
    const int32_t count = (g & 1u) ? 2 : 1;
    for (int32_t n = 0; n < count; ++n) {
        const float r = h(n + 40) * 4.5f + 6.0f;
        const float q = h(n + 52) * kTwoPi;
        const Vec2 c{x + 11.0f + h(n + 44) * 18.0f, y + 10.0f + h(n + 48) * std::max(foliage - 20.0f, 2.0f)};
        fillPolygon(add(c, Vec2{2.0f, 2.5f}), 7, r, q, black(0.45f));
        fillPolygon(c, 7, r, q, 0xFF424D47u);
        fillPolygon(sub(c, Vec2{0.2f * r, 0.25f * r}), 7, 0.72f * r, q + 0.3f, 0xFF52615Au);
        fillCircle(sub(c, Vec2{0.42f * r, 0.45f * r}), 0.22f * r, 0xFF6A7E76u);
        fillEllipse(c.x - 0.05f * r, c.y - 0.4f * r, 0.65f * r, 0.36f * r, withAlpha(0xFF2E7A4Eu, 0.85f));
        for (int32_t m = 0; m < 3; ++m)
            fillCircle(Vec2{c.x + (h(n + 56 + m) - 0.3f) * r, c.y + (h(n + 60 + m) - 0.2f) * 0.8f * r}, 0.9f,
                       withAlpha(0xFF8AD4C8u, 0.6f));
    }
}

void drawBigLeaves(float x, float y, float foliage, const HashDraw& h) {
    const Vec2 base{x + 20.0f, y + std::max(foliage - 8.0f, 10.0f)};
    for (int32_t i = 0; i < 3; ++i) {
        const float a = 0.85f * static_cast<float>(i) - 2.3f + (h(i + 50) - 0.5f) * 0.4f;
        const Vec2 d = polar(a);
        const Vec2 p = along(base, d, 10.0f);
        fillLeaf(add(p, Vec2{1.5f, 2.0f}), 21.0f, 13.0f, a, black(0.3f));
        fillLeaf(p, 21.0f, 13.0f, a, scaleColor(0xFF30703Eu, h(i + 54) * 0.25f + 0.9f));
        drawLine(base, along(base, d, 19.0f), 1.0f, 0xFF4A9A6Au);
    }
}

// Bits 3 and 4 of g pick one of four berry colours for the whole cell. Four berries are scattered
// over 24 units across and max(foliage − 12, 2) down. Each berry gets a small lighter dot up and
// to the left.
void drawBerries(float x, float y, float foliage, uint32_t g, const HashDraw& h) {
    static constexpr Color kBerries[4] = {0xFF5A40E0u, 0xFF30A0F2u, 0xFFC870E0u, 0xFFE0ECF4u};
    const Color berry = kBerries[(g >> 3) & 3u];
    for (int32_t k = 0; k < 4; ++k) {
        const Vec2 p{x + 8.0f + h(70 + k) * 24.0f, y + 6.0f + h(74 + k) * std::max(foliage - 12.0f, 2.0f)};
        fillCircle(p, 2.4f, berry);
        fillCircle(add(p, Vec2{-0.7f, -0.7f}), 1.0f, scaleColor(berry, 1.3f));
    }
}

// Draws one block of the cliff face, width units wide, starting at left. The body is 19 units
// tall, while the face runs 17 from top to bottom, so the body overlaps the ground by 2 and meets
// the feet at bottom + 2 to + 3. The crack positions are 4 + h·(width − 8) from the left, using
// hash index 67 + 2b + m, so blocks 0 and 1 get different cracks. The two extra lines appear when
// (g >> (b + 20)) % 3 is 0, and each block tests its own bits.
void drawStoneBlock(float top, float bottom, float left, float width, Color colour, uint32_t g, int32_t b,
                    const HashDraw& h) {
    const float c = left;
    const float d = width;
    // Splayed feet, so the block seems to sink into the ground.
    fillTriangle(Vec2{c + 2.0f, top + 7.0f}, Vec2{c - 5.0f, bottom + 3.0f}, Vec2{c + 6.0f, bottom + 2.0f},
                 scaleColor(colour, 0.85f));
    fillTriangle(Vec2{c + d - 2.0f, top + 7.0f}, Vec2{c + d + 5.0f, bottom + 3.0f}, Vec2{c + d - 6.0f, bottom + 2.0f},
                 scaleColor(colour, 0.6f));
    fillRect(c, top, d, 19.0f, colour);
    fillRect(c, top, 2.5f, 19.0f, scaleColor(colour, 1.28f));
    fillRect(c + d - 3.0f, top, 3.0f, 19.0f, scaleColor(colour, 0.6f));
    for (int32_t m = 0; m < 2; ++m) {
        const float p = c + 4.0f + h(67 + 2 * b + m) * (d - 8.0f);
        drawLine(Vec2{p, top + 1.0f}, Vec2{p + (h(80 + m) - 0.5f) * 2.0f, bottom}, 1.0f, scaleColor(colour, 0.7f));
    }
    fillEllipse(c + 0.35f * d, top + 4.0f, 0.4f * d, h(66 + b) * 2.5f + 3.0f, withAlpha(0xFF2E7A4Eu, 0.75f));
    if ((g >> (b + 20)) % 3u == 0u) {
        drawLine(Vec2{c, bottom - 2.0f}, Vec2{c + d, top + 8.0f}, 1.3f, 0xFF245A3Bu);
        drawLine(Vec2{c + 0.2f * d, top + 6.0f}, Vec2{c + d, top + 1.0f}, 1.3f, 0xFF245A3Bu);
    }
}

// Fills the 17-unit strip from y + 23 to y + 40 dark and stands three leaves up from its bottom,
// since −π/2 points up when y grows down. It then sets either two narrow blocks or one wide one.
// Six leaves hang over the top edge last, so they cover the tops of the blocks and the foliage
// seems to overhang the cliff.
void drawCliffFace(float x, float y, uint32_t g, const HashDraw& h) {
    const float top = y + kFoliageOverGround;
    const float bottom = y + 40.0f;
    fillRect(x, top, 40.0f, 17.0f, 0xFF0A130Bu);
    for (int32_t n = 0; n < 3; ++n)
        fillLeaf(Vec2{x + 4.0f + h(70 + n) * 32.0f, bottom - 6.0f}, 11.0f, 4.0f, -kPi * 0.5f + (h(73 + n) - 0.5f) * 1.2f,
                 0xFF204A2Au);
    // Two blocks are drawn when (g / 32) % 3 is 0, else one. Each of the two blocks is d = 10 + 3h
    // wide, and its left edge is x + 3 + 21b + h·(16 − d). For draws between 0 and 1, block 0 then
    // stays inside x + 3 to x + 19 and block 1 inside x + 24 to x + 40, so the two never overlap.
    if ((g / 32u) % 3u == 0u) {
        for (int32_t b = 0; b < 2; ++b) {
            const float d = h(61 + b) * 3.0f + 10.0f;
            const float c = x + 3.0f + 21.0f * static_cast<float>(b) + h(64 + b) * (16.0f - d);
            drawStoneBlock(top, bottom, c, d, earthTone(g >> (4 * (b & 7) + 2)), g, b, h);
        }
    } else {
        // The single block is 16 + 7h wide, and its left edge is x + 7 + h·(26 − d). For a draw
        // between 0 and 1 its right edge stays at most x + 33.
        const float d = h(60) * 7.0f + 16.0f;
        const float c = x + 7.0f + h(63) * (26.0f - d);
        drawStoneBlock(top, bottom, c, d, earthTone(g >> 2), g, 0, h);
    }
    for (int32_t i = 0; i < 6; ++i)
        fillLeaf(Vec2{x + 2.0f + 7.2f * static_cast<float>(i) + h(84 + i) * 3.0f, top + 3.0f}, h(96 + i) * 3.0f + 9.0f, 4.5f,
                 kPi * 0.5f + (h(102 + i) - 0.5f) * 0.9f, scaleColor(leafColour(g >> (i + 2)), 0.95f));
}

}  // namespace

// Takes the index mod 5, so any value is valid. Callers pass differently shifted hash bits, so
// neighbouring leaves usually differ in colour.
Color leafColour(uint32_t index) {
    static constexpr Color kLeaves[5] = {0xFF1C3A20u, 0xFF20462Au, 0xFF21361Cu, 0xFF1F5031u, 0xFF284225u};
    return kLeaves[index % 5u];
}

// Picks the base colour by s mod 5 and scales it by 0.9 + 0.18·h(3) from the same seed. Cells with
// the same base colour still differ in brightness.
Color earthTone(uint32_t s) {
    static constexpr Color kEarth[5] = {0xFF30445Au, 0xFF4A5C65u, 0xFF2A3B5Cu, 0xFF283A4Au, 0xFF405A6Eu};
    const HashDraw h{s};
    return scaleColor(kEarth[s % 5u], h(3) * 0.18f + 0.9f);
}

// Every choice comes from g, a hash of the cell and the map seed, so a cell looks the same each
// frame and changes only with the seed. The drawing order is: base fill, blobs, optional boulder,
// three clusters, one accent, edge fringes, and the cliff face last. A ground tile below makes a
// cliff cell. There the foliage stops at 23 units and leaves 17 for the face.
void JungleArt::drawWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const uint32_t seed = map.seed;
    const float x = cellEdge(col);
    const float y = cellEdge(row);
    const uint32_t g = hash3(col, row, static_cast<int32_t>(seed ^ 0x3A11u));
    const HashDraw h{g};

    const TileKind above = map.tileAt(col, row - 1);
    const TileKind below = map.tileAt(col, row + 1);
    const TileKind left = map.tileAt(col - 1, row);
    const TileKind right = map.tileAt(col + 1, row);
    const bool cliff = isGround(below);
    const float foliage = cliff ? kFoliageOverGround : 40.0f;

    // A second hash with a different seed gives its low 16 bits as a fraction from 0 to 1. The
    // cell's base brightness therefore ranges from 0.9 to 1.1.
    const float shade = static_cast<float>(hash3(col, row, static_cast<int32_t>(seed ^ 0x77u)) & 0xFFFFu) / 65535.0f;
    fillRect(x, y, 40.0f, foliage, scaleColor(0xFF162012u, 0.9f + 0.2f * shade));
    for (int32_t k = 0; k < 2; ++k)
        fillCircle(Vec2{x + 10.0f + h(90 + k) * 20.0f, y + 8.0f + h(92 + k) * std::max(foliage - 16.0f, 2.0f)}, 9.0f,
                   scaleColor(leafColour(g >> (k + 9)), 0.7f));

    // The accent is (g >> 16) % 12, so each cell gets at most one accent. Values 0 and 1 give a
    // boulder, but only on full-foliage cells; values 2 and 3 give stones, 5 big leaves, 6 berries
    // and 7 a fern. Value 4 and values 8 to 11 draw nothing, as do 0 and 1 on a cliff cell.
    const uint32_t accent = (g >> 16) % 12u;
    if (accent < 2u && !cliff)
        drawBoulder(Vec2{x + 20.0f + (h(30) - 0.5f) * 6.0f, y + 20.0f + (h(31) - 0.5f) * 6.0f}, h(32) * 4.0f + 12.0f, g);

    for (int32_t c = 0; c < 3; ++c) {
        const Vec2 centre{x + 9.0f + h(c) * 22.0f, y + 7.0f + h(c + 4) * std::max(foliage - 14.0f, 2.0f)};
        // A cluster has five leaves when bit 2c of g is set, otherwise four.
        const int32_t leaves = ((g >> (2 * c)) & 1u) ? 5 : 4;
        drawLeafCluster(centre, leaves, leafColour(g >> (3 * c + 1)), h(c + 8) * kTwoPi, h, c);
    }

    switch (accent) {
    case 2u:
    case 3u:
        drawStones(x, y, foliage, g, h);
        break;
    case 5u:
        drawBigLeaves(x, y, foliage, h);
        break;
    case 6u:
        drawBerries(x, y, foliage, g, h);
        break;
    case 7u:
        // The fern gets view.clock, the only time-dependent input on the wall. Its centre sits at
        // half the foliage height but at least 12 down: over a cliff cell 23·0.5 = 11.5, so 12 is
        // used.
        drawFern(Vec2{x + 20.0f, y + std::max(foliage * 0.5f, 12.0f)}, 14.0f, g, view.clock);
        break;
    default:
        break;
    }

    // Leaves over every open edge: brighter where they catch the light over the ground.
    if (above != TileWall) {
        // Any neighbour that is neither wall nor void counts as open ground and gets brighter
        // leaves plus a thin line along the top. The seed shifts of 0, 3, 6 and 12 give each edge
        // its own leaves.
        const bool ground = above != TileVoid;
        drawLeafFringe(Vec2{x, y}, Vec2{1.0f, 0.0f}, Vec2{0.0f, -1.0f}, g, ground ? 1.15f : 0.8f);
        if (ground) fillRect(x, y, 40.0f, 1.5f, withAlpha(0xFF3A8A5Eu, 0.5f));
    }
    if (left != TileWall)
        drawLeafFringe(Vec2{x, y}, Vec2{0.0f, 1.0f}, Vec2{-1.0f, 0.0f}, g >> 3, left != TileVoid ? 1.1f : 0.8f);
    if (right != TileWall)
        drawLeafFringe(Vec2{x + 40.0f, y}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 0.0f}, g >> 6, right != TileVoid ? 1.0f : 0.75f);
    // The bottom fringe appears only over void. Open ground below is covered by the cliff face
    // instead.
    if (below == TileVoid) drawLeafFringe(Vec2{x, y + 40.0f}, Vec2{1.0f, 0.0f}, Vec2{0.0f, 1.0f}, g >> 12, 0.75f);

    // The cliff face comes last so that its dark fill covers any cluster or accent leaves that
    // spilled below y + 23.
    if (cliff) drawCliffFace(x, y, g, h);
}

}  // namespace art::jungle
