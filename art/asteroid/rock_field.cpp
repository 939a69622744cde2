// The asteroid around the level (void cells: surface rock traced against open space by marching
// squares), the shafts of pits, and the beds of fine dust that slow walkers down.
#include <algorithm>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace asteroid;

namespace {

// GroundVertex is one point of the rock polygon in a tile, with its interpolated colour.
struct GroundVertex {
    Vec2 p;
    Color c;
    bool cut;  // on the 0.5 outline, not a tile corner
};

// Toward the outline's rock side: the edge normal that faces the polygon's mean.
Vec2 normalTowardRock(Vec2 from, Vec2 d, Vec2 mean) {
    // d comes in normalised. The left normal is kept when the mean lies on its side (dot ≥ 0);
    // otherwise the right normal is returned. The polygon is the rock part, so its mean lies
    // toward rock.
    const Vec2 left{-d.y, d.x};
    const Vec2 toMean = vsub(mean, from);
    if (toMean.x * left.x + toMean.y * left.y >= 0.0f) return left;
    return Vec2{d.y, -d.x};
}

// This dresses a void tile by the walls beside it. A wall above gives a rocky foot for kind 3, a
// soft shadow for a corner wall, and otherwise a ledge with a falling shadow. A wall to the left
// casts a shadow strip, and a wall to the right gets a faint light edge. All of them use c so they
// stay fixed per tile.
void drawWallSkirts(const AsteroidArt& art, const TileMap& m, int32_t col, int32_t row) {
    const float x = tileX(col);
    const float y = tileX(row);
    const uint32_t c = cellHash(col, row, m.seed, 0xE6u);
    // inside is checked before tileAt, so edge tiles never ask for cells off the map.
    auto wallAt = [&](int32_t cc, int32_t rr) { return m.inside(cc, rr) && m.tileAt(cc, rr) == TileWall; };
    const Color fallen = scaleColor(0xFF78848Au, 0.8f);

    if (wallAt(col, row - 1)) {
        const uint8_t kind = art.infoAt(col, row - 1).wallKind;
        if (kind == 3) {  // a dark room's rocky foot
            fillRectGradientV(x, y, 40.0f, 16.0f, 0xFF3D4346u, withAlpha(0xFF3D4346u, 0.0f));
            // With a kind-3 wall below, a boulder falls only when c % 3 == 0, the exact case
            // excluded here, so a tile gets at most one of these two boulders.
            if (c % 3u != 0)
                AsteroidArt::drawBoulder(Vec2{x + 6.0f + 28.0f * hashFraction(c, 2), y + 7.0f + 8.0f * hashFraction(c, 9)},
                                         3.0f + 4.0f * hashFraction(c, 6), c, fallen, 1.0f);
        } else if (art.wallCorner(m, col, row - 1) >= 0) {
            fillRectGradientV(x, y, 40.0f, 10.0f, withAlpha(AsteroidArt::kShadow, 0.4f), withAlpha(AsteroidArt::kShadow, 0.0f));
        } else {
            fillRect(x, y, 40.0f, 12.0f, 0xFF5C514Au);
            fillRect(x, y, 40.0f, 1.5f, 0xFF7D7169u);
            // Kind 4 walls get a dark notch on even columns only, so the notches alternate along a
            // run.
            if (kind == 4 && (col & 1) == 0) fillRect(x + 16.0f, y, 8.0f, 12.0f, 0xFF4D433Cu);
            fillRectGradientV(x, y + 12.0f, 40.0f, 10.0f, 0xFF282B2Cu, withAlpha(0xFF3F3E3Eu, 0.0f));
        }
    }
    if (wallAt(col - 1, row) && art.infoAt(col - 1, row).wallKind != 3) {
        const Color s = withAlpha(AsteroidArt::kShadow, 0.42f);
        // Corner type 1 has no wall below it, so its shadow strip starts 14 lower instead of
        // covering the full 40.
        if (art.wallCorner(m, col - 1, row) == 1) {
            fillRect(x, y + 14.0f, 9.0f, 26.0f, s);
        } else {
            fillRect(x, y, 9.0f, 40.0f, s);
        }
    }
    if (wallAt(col + 1, row) && art.infoAt(col + 1, row).wallKind != 3)
        fillRectGradientH(x + 32.0f, y, 8.0f, 40.0f, withAlpha(0xFF5F676Au, 0.0f), withAlpha(0xFF5F676Au, 0.5f));
    if (wallAt(col, row + 1) && art.infoAt(col, row + 1).wallKind == 3 && c % 3u == 0)
        AsteroidArt::drawBoulder(Vec2{x + 10.0f + 20.0f * hashFraction(c, 9), y + 32.0f}, 3.5f + 2.5f * hashFraction(c, 13),
                                 c >> 3, fallen, 1.0f);
}

}  // namespace

void AsteroidArt::drawVoid(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    // Each corner value averages the four tiles that share that corner. Neighbouring tiles
    // therefore compute the same value and the same outline.
    float s[3][3];
    for (int32_t dy = 0; dy < 3; ++dy)
        for (int32_t dx = 0; dx < 3; ++dx) s[dy][dx] = groundAt(col - 1 + dx, row - 1 + dy);
    // The corners run clockwise on screen, top-left, top-right, bottom-right, bottom-left, in the
    // same order as pos and colors.
    const float corner[4] = {
        (s[0][0] + s[0][1] + s[1][0] + s[1][1]) / 4.0f,
        (s[0][1] + s[0][2] + s[1][1] + s[1][2]) / 4.0f,
        (s[1][1] + s[1][2] + s[2][1] + s[2][2]) / 4.0f,
        (s[1][0] + s[1][1] + s[2][0] + s[2][1]) / 4.0f,
    };
    // When all four corners are below 0.5 the tile is open space and nothing is drawn, skirts
    // included.
    if (corner[0] < 0.5f && corner[1] < 0.5f && corner[2] < 0.5f && corner[3] < 0.5f) return;  // open space

    const float x = tileX(col);
    const float y = tileX(row);
    const Vec2 pos[4] = {{x, y}, {x + 40.0f, y}, {x + 40.0f, y + 40.0f}, {x, y + 40.0f}};
    const Color colors[4] = {surfaceColorAt(m, col, row), surfaceColorAt(m, col + 1, row), surfaceColorAt(m, col + 1, row + 1),
                             surfaceColorAt(m, col, row + 1)};
    if (corner[0] >= 0.5f && corner[1] >= 0.5f && corner[2] >= 0.5f && corner[3] >= 0.5f) {
        fillTriangleGradient(pos[0], colors[0], pos[1], colors[1], pos[2], colors[2]);
        fillTriangleGradient(pos[0], colors[0], pos[2], colors[2], pos[3], colors[3]);
    } else {
        // Marching squares: the rock part of the tile as a fan; cut points on a shared edge are
        // the same for both tiles, so the outline runs on.
        GroundVertex v[8];
        int32_t n = 0;
        // Walking the edges clockwise, each rock corner is kept, and each edge that crosses 0.5
        // adds a cut point. For example, corners 0.8 and 0.2 give t = (0.5 - 0.8) / (0.2 - 0.8) =
        // 0.5, the edge's midpoint. The two ends lie on opposite sides of 0.5, so the divisor is
        // never zero. There are at most 4 corners and 4 cuts, which fits v[8].
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t j = (i + 1) % 4;
            if (corner[i] >= 0.5f) v[n++] = GroundVertex{pos[i], colors[i], false};
            if ((corner[i] >= 0.5f) != (corner[j] >= 0.5f)) {
                const float t = (0.5f - corner[i]) / (corner[j] - corner[i]);
                v[n++] = GroundVertex{vadd(pos[i], vscale(vsub(pos[j], pos[i]), t)), lerpColor(colors[i], colors[j], t), true};
            }
        }
        for (int32_t k = 1; k + 1 < n; ++k) fillTriangleGradient(v[0].p, v[0].c, v[k].p, v[k].c, v[k + 1].p, v[k + 1].c);
        if (n > 0) {
            Vec2 mean{};
            for (int32_t k = 0; k < n; ++k) mean = vadd(mean, v[k].p);
            mean = vscale(mean, 1.0f / static_cast<float>(n));
            for (int32_t k = 0; k < n; ++k) {
                const GroundVertex& a = v[k];
                const GroundVertex& b = v[(k + 1) % n];
                if (!a.cut || !b.cut) continue;
                const Vec2 d = normalizeVec2(vsub(b.p, a.p));
                const Vec2 toRock = normalTowardRock(a.p, d, mean);
                drawLine(vadd(a.p, vscale(toRock, 4.0f)), vadd(b.p, vscale(toRock, 4.0f)), 6.0f, withAlpha(kShadow, 0.22f));
                drawLine(a.p, b.p, 2.0f, withAlpha(0xFF7F878Au, 0.8f));
            }
        }
    }

    // Surface details appear only when the tile's own ground value is at least 0.75. Two pebbles
    // sit at hashed offsets of 3 to 36.
    if (s[1][1] >= 0.75f) {
        const uint32_t v = cellHash(col, row, m.seed, 0xE7u);
        const Color tl = colors[0];
        for (const uint32_t o : {0u, 6u}) {
            const float px = x + 3.0f + static_cast<float>((v >> o) % 34u);
            const float py = y + 3.0f + static_cast<float>((v >> (o + 3)) % 34u);
            fillRect(px + 1.0f, py + 1.0f, 2.5f, 2.0f, withAlpha(kShadow, 0.5f));
            fillRect(px, py, 2.5f, 2.0f, scaleColor(tl, 1.3f));
        }
        const int32_t pi = paddedIndex(col, row);
        // Features are skipped on occupied cells and within 4 of the level. Of the 40 values, 0 to
        // 2 give a crater, 3 and 4 a boulder, 5 a trail of prints, and the rest nothing.
        if (pi >= 0 && occupancy[static_cast<size_t>(pi)] == 0 && levelDistance[static_cast<size_t>(pi)] >= 4) {
            const uint32_t feature = (v >> 12) % 40u;
            if (feature <= 2) {
                drawCrater(Vec2{x + 16.0f + 8.0f * hashFraction(v, 4), y + 16.0f + 8.0f * hashFraction(v, 8)},
                           5.0f + 9.0f * hashFraction(v, 16), tl, 1.0f);
            } else if (feature <= 4) {
                drawBoulder(Vec2{x + 20.0f, y + 20.0f}, 4.0f + 4.0f * hashFraction(v, 18), v, scaleColor(tl, 1.3f), 1.0f);
            } else if (feature == 5) {  // a trail of boot prints, left and right feet
                const float a = hashFraction(v, 20) * kTwoPi;
                const Vec2 f{std::cos(a), std::sin(a)};
                const Vec2 sd{-std::sin(a), std::cos(a)};
                for (int32_t i = -2; i <= 2; ++i) {
                    // For i = -2 to 2 the sides are -3, +3, -3, +3, -3, since -1 & 1 is 1 in two's
                    // complement. The prints step 9 along the heading.
                    const float side = (i & 1) != 0 ? 3.0f : -3.0f;
                    drawBootPrint(vadd(Vec2{x + 20.0f, y + 20.0f}, vadd(vscale(f, 9.0f * static_cast<float>(i)), vscale(sd, side))),
                                  a, 1.0f);
                }
            }
        }
    }

    drawWallSkirts(*this, m, col, row);
}

// The rim colour e is the bare floor in zone 2, the room's floor inside a room, and a template
// colour otherwise. An inset is 11 on an edge that borders non-pit and 0 where the shaft goes on,
// so runs of pit tiles join without rims between them.
void AsteroidArt::drawPit(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    Color e = 0xFF483D36u;
    if (infoAt(col, row).zone == 2) {
        e = bareFloorColorAt(m, col, row);
    } else if (const int32_t room = view.roomAt(col, row); room >= 0) {
        e = roomFloorColor(m.rooms[static_cast<size_t>(room)]);
    }
    const uint32_t h = cellHash(col, row, m.seed, 0x917u);
    auto pitAt = [&](int32_t c, int32_t r) { return m.inside(c, r) && m.tileAt(c, r) == TilePit; };
    const bool up = pitAt(col, row - 1);
    const bool down = pitAt(col, row + 1);
    const bool left = pitAt(col - 1, row);
    const bool right = pitAt(col + 1, row);
    const float iT = up ? 0.0f : 11.0f;
    const float iB = down ? 0.0f : 11.0f;
    const float iL = left ? 0.0f : 11.0f;
    const float iR = right ? 0.0f : 11.0f;

    fillRect(x, y, 40.0f, 40.0f, kShadow);
    // Only a tile with no pit above shows the back wall, lit from e and fading to shadow over 20.
    if (!up) {  // the lit back wall
        fillRectGradientV(x, y, 40.0f, 20.0f, scaleColor(e, 0.55f), kShadow);
        fillRect(x, y + 7.0f, 40.0f, 1.2f, withAlpha(scaleColor(e, 0.35f), 0.8f));
        fillRect(x, y + 12.0f, 40.0f, 1.0f, withAlpha(scaleColor(e, 0.28f), 0.8f));
    }
    if (!right) fillRectGradientH(x + 31.0f, y, 9.0f, 40.0f, withAlpha(scaleColor(e, 0.85f), 0.0f), scaleColor(e, 0.85f));
    if (!left) fillRect(x, y + iT, 2.5f, 40.0f - iT - iB, scaleColor(e, 0.5f));
    if (!down) {
        fillRect(x + iL, y + 37.0f, 40.0f - iL - iR, 3.0f, scaleColor(e, 0.7f));
        fillRect(x + iL, y + 38.5f, 40.0f - iL - iR, 1.5f, scaleColor(e, 1.3f));
    }
    if (!up) {
        // Four jagged triangles of rim overhang the back wall, with tips moved by hash bits so
        // each pit edge differs.
        for (uint32_t i = 0; i < 4; ++i) {
            const float fi = static_cast<float>(i);
            fillTriangle(Vec2{x + 10.0f * fi, y}, Vec2{x + 10.0f * fi + 10.0f, y},
                         Vec2{x + 10.0f * fi + 3.0f + static_cast<float>((h >> (2 * i)) % 5u), y + 2.0f + static_cast<float>((h >> (3 * i)) % 5u)},
                         e);
        }
        fillRect(x + iL, y, 40.0f - iL - iR, 1.5f, scaleColor(e, 1.3f));
    }
    // Rounded outer corners: a square of rim with a quarter of the shaft cut into it.
    if (!up && !left) {
        fillRect(x, y, 11.0f, 11.0f, e);
        fillPie(Vec2{x + 11.0f, y + 11.0f}, 11.0f, 180.0f, 270.0f, 8, scaleColor(e, 0.55f));
        fillArc(Vec2{x + 11.0f, y + 11.0f}, 9.5f, 11.0f, 180.0f, 270.0f, scaleColor(e, 1.3f));
    }
    if (!up && !right) {
        fillRect(x + 29.0f, y, 11.0f, 11.0f, e);
        fillPie(Vec2{x + 29.0f, y + 11.0f}, 11.0f, 270.0f, 360.0f, 8, scaleColor(e, 0.55f));
        fillArc(Vec2{x + 29.0f, y + 11.0f}, 9.5f, 11.0f, 270.0f, 360.0f, scaleColor(e, 1.3f));
    }
    if (!down && !right) {
        fillRect(x + 29.0f, y + 29.0f, 11.0f, 11.0f, e);
        fillPie(Vec2{x + 29.0f, y + 29.0f}, 11.0f, 0.0f, 90.0f, 8, kShadow);
        fillArc(Vec2{x + 29.0f, y + 29.0f}, 9.5f, 11.0f, 0.0f, 90.0f, scaleColor(e, 1.3f));
    }
    if (!down && !left) {
        fillRect(x, y + 29.0f, 11.0f, 11.0f, e);
        fillPie(Vec2{x + 11.0f, y + 29.0f}, 11.0f, 90.0f, 180.0f, 8, kShadow);
        fillArc(Vec2{x + 11.0f, y + 29.0f}, 9.5f, 11.0f, 90.0f, 180.0f, scaleColor(e, 0.5f));
    }
}

void AsteroidArt::drawSlowGround(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // The bed colour is sampled at grid corners, so neighbouring dust tiles blend without a seam.
    auto bed = [&](int32_t c, int32_t r) {
        return scaleColor(0xFF7A8185u, 0.93f + 0.13f * valueNoise(tileX(c), tileX(r), 90.0f, m.seed ^ 0xD1u));
    };
    const Color tl = bed(col, row);
    const Color tr = bed(col + 1, row);
    const Color br = bed(col + 1, row + 1);
    const Color bl = bed(col, row + 1);
    fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y}, tr, Vec2{x + 40.0f, y + 40.0f}, br);
    fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y + 40.0f}, br, Vec2{x, y + 40.0f}, bl);

    // Ripples follow world x, so they run on across a row of dust; they do not move.
    for (int32_t i = 0; i < 3; ++i) {
        const float base = y + 7.0f + 13.0f * static_cast<float>(i);
        const float phase = 1.3f * static_cast<float>(i + 3 * row);
        // Because the wave uses world x, the line's end at x + 40 equals the next tile's start in
        // the same row. The phase changes with row and ripple index.
        auto rippleY = [&](float wx) { return base + 3.0f * std::sin(phase + 0.07f * wx); };
        const float y0 = rippleY(x);
        const float y1 = rippleY(x + 20.0f);
        const float y2 = rippleY(x + 40.0f);
        const Color crest = withAlpha(0xFF97A3A8u, 0.4f);
        const Color trough = withAlpha(0xFF41474Au, 0.3f);
        drawLine(Vec2{x, y0}, Vec2{x + 20.0f, y1}, 1.4f, crest);
        drawLine(Vec2{x + 20.0f, y1}, Vec2{x + 40.0f, y2}, 1.4f, crest);
        drawLine(Vec2{x, y0 + 2.0f}, Vec2{x + 20.0f, y1 + 2.0f}, 1.2f, trough);
        drawLine(Vec2{x + 20.0f, y1 + 2.0f}, Vec2{x + 40.0f, y2 + 2.0f}, 1.2f, trough);
    }

    const uint32_t g = cellHash(col, row, m.seed, 0xD2u);
    for (uint32_t j = 0; j < 2; ++j) {
        // Each of the two sparkles shows while its sine is at least 0.86. Its alpha rises to (1 -
        // 0.86) × 6 = 0.84 at the peak, and hash bits set its phase and its offset of 5 to 34.
        const float s = std::sin(static_cast<float>((g >> (5 * j)) & 0x3Fu) + (0.9f + 0.3f * static_cast<float>(j)) * view.clock);
        if (s >= 0.86f)
            fillCircle(Vec2{x + 5.0f + static_cast<float>((g >> (7 * j)) % 30u), y + 5.0f + static_cast<float>((g >> (7 * j + 4)) % 30u)},
                       1.2f, withAlpha(kWhite, (s - 0.86f) * 6.0f));
    }

    auto otherGround = [&](int32_t c, int32_t r) { return m.tileAt(c, r) != TileSlow; };
    const Color shade = withAlpha(kShadow, 0.32f);
    const Color clear = withAlpha(kShadow, 0.0f);
    // The dust reads as sunken: shade falls along the top and left edges that border other ground,
    // and a light lip runs along the bottom and right.
    if (otherGround(col, row - 1)) fillRectGradientV(x, y, 40.0f, 7.0f, shade, clear);
    if (otherGround(col - 1, row)) fillRectGradientH(x, y, 5.0f, 40.0f, shade, clear);
    if (otherGround(col, row + 1)) fillRect(x, y + 38.0f, 40.0f, 2.0f, withAlpha(0xFF8B979Cu, 0.5f));
    if (otherGround(col + 1, row)) fillRect(x + 38.0f, y, 2.0f, 40.0f, withAlpha(0xFF8B979Cu, 0.5f));
}

}  // namespace art
