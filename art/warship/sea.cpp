// Everything of the warship picture below the level's own tiles: the sea with its drifting surface
// detail, the splash rings of shells, the enemy ships, and on every void cell either the ship's
// deck plating or its side with the waterline, foam and shallow water.
#include <algorithm>
#include <cmath>

#include "art/warship/warship_art_class.h"
#include "render/draw.h"

namespace art {

namespace {

using warship::add;
using warship::along;
using warship::clamp01;
using warship::scale;

// Paints the sea beneath the level and the hull around its rooms. drawUnderlay shades each visible
// void cell from sea colours sampled at its corners. It then lays drifting crests and whitecaps,
// splash rings and enemy ships, and last the additive glints, before restoring normal blending.
// drawVoid works on one cell from hull values sampled at its corners. If all four are below
// kDeckEdge it paints deck plating; otherwise it stacks contour bands (shallows, foam, waterline,
// two side bands, deck), each cut to the cell by fillHullContour. isVoidAt, also used by the
// overlay and props code, keeps sea detail off level cells.
constexpr Color kCrest = 0xffcdaf78u;
constexpr Color kGlint = 0xffffffffu;
constexpr Color kShallows = 0xffc8a967u;
constexpr Color kSideUpper = 0xff898075u;
constexpr Color kSideLower = 0xff6c6359u;
constexpr Color kWaterline = 0xff26231fu;
constexpr Color kDeckPlating = 0xff4c463fu;
constexpr Color kShipOutline = 0xff2f2a25u;
constexpr Color kShipDeck = 0xff7b7167u;
constexpr Color kSuperstructure = 0xff8a8076u;
constexpr Color kBridge = 0xffa69d93u;
constexpr Color kFunnelRim = 0xff655d55u;
constexpr Color kTurretHousing = 0xff9b9288u;
constexpr Color kFireOuter = 0xff1c46e0u;
constexpr Color kFireCore = 0xff6ad3ffu;
constexpr Color kFireLight = 0xff3a9affu;

// The three drifting layers of the sea surface.
enum class Layer { Crests, Whitecaps, Glints };

// One feature per grid cell of size s, the grid drifting with the surface; a feature whose anchor
// falls on a level cell is not drawn at all.
void drawDriftingLayer(const ArtView& view, Layer layer) {
    const TileMap& map = *view.map;
    const VisibleArea& a = view.area;
    const float t = view.clock;
    const float size = layer == Layer::Crests ? 80.0f : layer == Layer::Whitecaps ? 150.0f : 56.0f;
    const uint32_t salt = layer == Layer::Crests ? 0x5eau : layer == Layer::Whitecaps ? 0xca9u : 0x6117u;
    // The grid moves 16 units left and 3 units down per unit of clock. Cells are hashed by index,
    // not world position, so each feature keeps its look while the grid moves it.
    const Vec2 o{-16.0f * t, 3.0f * t};
    // The cell ranges cover the view in grid coordinates plus one spare cell on each side, because
    // a feature can reach beyond its own cell.
    const int32_t i0 = floorToInt((a.y0 - o.y) / size) - 1;
    const int32_t i1 = floorToInt((a.y1 - o.y) / size) + 1;
    const int32_t j0 = floorToInt((a.x0 - o.x) / size) - 1;
    const int32_t j1 = floorToInt((a.x1 - o.x) / size) + 1;
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            const uint32_t h = warship::saltedHash(j, i, map.seed, salt);
            const float cellX = static_cast<float>(j) * size + o.x;
            const float cellY = static_cast<float>(i) * size + o.y;
            if (layer == Layer::Crests) {
                // A crest shows while this sine is positive, half of each cycle of about 7.9 units
                // of clock, with a hashed phase. The sine also sets the crest's opacity.
                const float b = std::sin(static_cast<float>((h >> 12) & 63u) * 0.1f + 0.8f * t);
                if (!(b > 0.0f)) continue;
                const Vec2 p{cellX + static_cast<float>(h & 63u), cellY + static_cast<float>((h >> 6) & 63u)};
                if (!WarshipArt::isVoidAt(map, p)) continue;
                // Half-width is 12 to 29. The arch's ends sit 2.5 below its middle, and a darker
                // copy drawn 2.5 lower serves as its shadow.
                const float c = static_cast<float>((h >> 18) % 18u) + 12.0f;
                const Vec2 arch[4] = {{p.x - c, p.y + 2.5f}, {p.x - 0.35f * c, p.y}, {p.x + 0.35f * c, p.y}, {p.x + c, p.y + 2.5f}};
                const Color shadow = withAlpha(WarshipArt::kDeepSea, 0.5f * b);
                for (int32_t k = 0; k < 3; ++k)
                    drawLine(add(arch[k], Vec2{0.0f, 2.5f}), add(arch[k + 1], Vec2{0.0f, 2.5f}), 2.0f, shadow);
                const Color crest = withAlpha(kCrest, 0.42f * b);
                for (int32_t k = 0; k < 3; ++k) drawLine(arch[k], arch[k + 1], 1.8f, crest);
            } else if (layer == Layer::Whitecaps) {
                // Only about 40 % of cells carry a whitecap, chosen by h % 100.
                if (h % 100u >= 40u) continue;
                // A 4 to 7 s cycle, showing during its first 45 %.
                const float period = static_cast<float>(((h >> 8) & 3u) + 4u);
                // q is the position within the cell's own cycle, offset by a hashed 0.00 to 0.99,
                // so neighbouring caps don't break at the same moment.
                const float q = std::fmod(t / period + static_cast<float>((h >> 12) % 100u) * 0.01f, 1.0f);
                if (!(q <= 0.45f)) continue;
                const Vec2 p{cellX + static_cast<float>((h >> 16) % 110u), cellY + static_cast<float>((h >> 23) % 110u)};
                if (!WarshipArt::isVoidAt(map, p)) continue;
                // k runs from 0 to 1 across the visible part of the cycle. sin(πk) fades the cap
                // in and out, peaking halfway, while the ellipses keep growing with k.
                const float k = q / 0.45f;
                const float s = std::sin(kPi * k);
                fillEllipse(p.x, p.y, 6.0f + 7.0f * k, 2.2f + 1.4f * k, withAlpha(WarshipArt::kFoam, 0.6f * s));
                fillEllipse(p.x + 8.0f + 4.0f * k, p.y + 1.5f, 4.0f + 3.0f * k, 1.5f, withAlpha(WarshipArt::kFoam, 0.4f * s));
                fillEllipse(p.x - 7.0f, p.y - 1.0f, 3.0f, 1.2f, withAlpha(WarshipArt::kFoam, 0.35f * s));
            } else {
                // Only about 30 % of cells can glint.
                if (h % 100u >= 30u) continue;
                const float s = std::sin(static_cast<float>((h >> 8) & 63u) * 0.1f + 2.3f * t);
                // A glint shows only near the peak of its sine, about 14 % of each cycle of
                // roughly 2.7 units of clock. k maps the range 0.9 to 1 onto 0 to 1 for size and
                // brightness.
                if (!(s >= 0.9f)) continue;
                const Vec2 p{cellX + static_cast<float>((h >> 14) % 50u), cellY + static_cast<float>((h >> 20) % 50u)};
                if (!WarshipArt::isVoidAt(map, p)) continue;
                const float k = (s - 0.9f) / 0.1f;
                drawLine(Vec2{p.x - 5.0f * k, p.y}, Vec2{p.x + 5.0f * k, p.y}, 1.2f, withAlpha(kGlint, 0.9f * k));
                drawLine(Vec2{p.x, p.y - 3.0f * k}, Vec2{p.x, p.y + 3.0f * k}, 1.0f, withAlpha(kGlint, 0.7f * k));
                drawGlow(p, 9.0f, withAlpha(kGlint, 0.4f * k));
            }
        }
    }
}

// The foam ring of a landed shell, easing out from 12 to 54 units (times its size) over 3.4 s.
void drawSplashRing(const WarshipArt::Splash& s) {
    const float f = s.age / 3.4f;
    // g is clamped so the spread stops growing once age passes 3.4; the alpha terms use f as it
    // is. Halfway through, g = 0.5 gives a spread of 12 + 42 * 0.75 = 43.5 times size.
    const float g = clamp01(f);
    const Vec2 centre{s.x, s.y};
    drawGlow(centre, 34.0f * s.size, withAlpha(WarshipArt::kFoam, 0.55f * (1.0f - f) * (1.0f - f)));
    const float spread = 12.0f + 42.0f * (1.0f - (1.0f - g) * (1.0f - g));
    for (int32_t i = 0; i < 14; ++i) {
        const float fi = static_cast<float>(i);
        const float a = fi * kTwoPi / 14.0f + 5.0f * s.size;
        // Blob angles and radii are jittered by sines of the index and the size, so splashes of
        // different sizes get different patterns. Radii vary by ±8 %.
        const float r = (0.92f + 0.16f * std::sin(3.7f * fi + 9.0f * s.size)) * spread * s.size;
        fillCircle(Vec2{s.x + r * std::cos(a), s.y + r * std::sin(a)}, (2.5f + 2.0f * std::sin(2.3f * fi + s.size)) * s.size,
                   withAlpha(WarshipArt::kFoam, 0.5f * (1.0f - f)));
    }
}

// A point of a ship's frame: a along the length in fractions of it (bow at +0.5), b across in
// half-beams.
struct ShipFrame {
    Vec2 centre;
    Vec2 u;  // heading
    Vec2 n;  // left normal
    float length;
    float halfBeam;
    // at(a, b) moves a * length along the heading and b * halfBeam along the left normal.
    // Distances come out true only when the heading is a unit vector.
    Vec2 at(float a, float b) const { return add(add(centre, scale(u, a * length)), scale(n, b * halfBeam)); }
};

ShipFrame frameOf(const WarshipArt::Ship& s) {
    // The half-beam is 0.13 of the length, so a 200-long ship is 52 wide.
    return ShipFrame{Vec2{s.x, s.y}, Vec2{s.dirX, s.dirY}, Vec2{-s.dirY, s.dirX}, s.length, 0.13f * s.length};
}

}  // namespace

bool WarshipArt::isVoidAt(const TileMap& map, Vec2 p) {
    // Looks up the tile of the cell containing a world point. Only TileVoid counts, which is where
    // the sea and hull art is drawn.
    return map.tileAt(floorCell(p.x), floorCell(p.y)) == TileVoid;
}

void WarshipArt::drawUnderlay(const ArtView& view) {
    const TileMap& map = *view.map;
    const VisibleArea& a = view.area;
    for (int32_t row = a.row0; row <= a.row1; ++row) {
        for (int32_t col = a.col0; col <= a.col1; ++col) {
            // Only void cells are shaded. Corner colours are sampled at shared grid points, so
            // neighbouring cells match along their edges and show no seams.
            if (map.tileAt(col, row) != TileVoid) continue;
            const float x = static_cast<float>(col) * 40.0f;
            const float y = static_cast<float>(row) * 40.0f;
            const Vec2 p0{x, y};
            const Vec2 p1{x + 40.0f, y};
            const Vec2 p2{x + 40.0f, y + 40.0f};
            const Vec2 p3{x, y + 40.0f};
            const Color c0 = seaColorAt(col, row);
            const Color c1 = seaColorAt(col + 1, row);
            const Color c2 = seaColorAt(col + 1, row + 1);
            const Color c3 = seaColorAt(col, row + 1);
            fillTriangleGradient(p0, c0, p1, c1, p2, c2);
            fillTriangleGradient(p0, c0, p2, c2, p3, c3);
        }
    }
    // Crests and whitecaps go below the splash rings and ships. Glints come last in additive mode,
    // so they brighten whatever lies under them, ships included.
    drawDriftingLayer(view, Layer::Crests);
    drawDriftingLayer(view, Layer::Whitecaps);
    for (const Splash& s : splashes)
        if (warship::insideView(a, s.x, s.y, 80.0f)) drawSplashRing(s);
    for (const Ship& s : ships)
        if (warship::insideView(a, s.x, s.y, 2.0f * s.length)) drawShip(view, s);
    setBlendMode(BlendMode::Additive);
    drawDriftingLayer(view, Layer::Glints);
    setBlendMode(BlendMode::Normal);
}

// Builds a hull from a chamfered stern, a straight midbody up to 0.16 of the length, a taper to
// ±0.3 half-beams at 0.38, and a pointed bow at 0.5. k widens the beam, but length grows only 15 %
// as fast through g, so k = 1.45 gives g ≈ 1.068. drawShip stacks three of these hulls, widest
// first.
void WarshipArt::fillShipHull(const Ship& ship, float k, Color color) {
    const ShipFrame f = frameOf(ship);
    const float g = 1.0f + 0.15f * (k - 1.0f);
    fillQuad(f.at(-0.5f * g, -0.4f * k), f.at(-0.47f * g, -0.5f * k), f.at(-0.47f * g, 0.5f * k), f.at(-0.5f * g, 0.4f * k), color);
    fillQuad(f.at(-0.47f * g, -0.5f * k), f.at(0.16f * g, -0.5f * k), f.at(0.16f * g, 0.5f * k), f.at(-0.47f * g, 0.5f * k), color);
    fillQuad(f.at(0.16f * g, -0.5f * k), f.at(0.38f * g, -0.3f * k), f.at(0.38f * g, 0.3f * k), f.at(0.16f * g, 0.5f * k), color);
    fillTriangle(f.at(0.38f * g, -0.3f * k), f.at(0.5f * g, 0.0f), f.at(0.38f * g, 0.3f * k), color);
}

void WarshipArt::drawShip(const ArtView& view, const Ship& ship) const {
    const ShipFrame fr = frameOf(ship);
    const float length = ship.length;
    const float beam = fr.halfBeam;
    const float f = clamp01(ship.fade);
    // Wake length, in ship lengths: speed 16 gives 1.0, speed 0 gives 0.6, and any speed at or
    // below -12 is held at 0.3.
    const float w = std::clamp((ship.speed + 24.0f) / 40.0f, 0.3f, 1.0f);  // wake length
    const float theta = std::atan2(ship.dirY, ship.dirX);
    // Fully transparent foam is the far colour of every gradient below, so the wake and bow waves
    // fade out at their outer edges.
    const Color clear = withAlpha(kFoam, 0.0f);

    // Wake: a white fan behind the stern, brightest along the centre line.
    for (int32_t i = 0; i < 8; ++i) {
        const float t0 = static_cast<float>(i) / 8.0f;
        const float t1 = static_cast<float>(i + 1) / 8.0f;
        // Eight segments run back from the stern at -0.48 to -0.48 - w and widen from 0.4 to 1.6
        // half-beams. Only the centre-line vertices carry colour, which fades toward the end of
        // the wake.
        const float a0 = -0.48f - t0 * w;
        const float a1 = -0.48f - t1 * w;
        const float b0 = 0.4f + 1.2f * t0;
        const float b1 = 0.4f + 1.2f * t1;
        const Color c0 = withAlpha(kFoam, 0.4f * (1.0f - t0) * f);
        const Color c1 = withAlpha(kFoam, 0.4f * (1.0f - t1) * f);
        for (const float s : {-1.0f, 1.0f}) {
            fillTriangleGradient(fr.at(a0, 0.0f), c0, fr.at(a0, s * b0), clear, fr.at(a1, s * b1), clear);
            fillTriangleGradient(fr.at(a0, 0.0f), c0, fr.at(a1, s * b1), clear, fr.at(a1, 0.0f), c1);
        }
    }
    // Bow waves.
    for (const float s : {-1.0f, 1.0f}) {
        for (int32_t i = 0; i < 6; ++i) {
            const float t0 = static_cast<float>(i) / 6.0f;
            const float t1 = static_cast<float>(i + 1) / 6.0f;
            // On each side, six segments trail back from near the bow over 0.4 w. They move out
            // from 0.25 to 1.35 half-beams and thicken, with h as the half-thickness (0.04 to
            // 0.18). The inner edge is coloured and the outer edge clear.
            const float a0 = 0.47f - 0.4f * t0 * w;
            const float a1 = 0.47f - 0.4f * t1 * w;
            const float m0 = 0.25f + 1.1f * t0;
            const float m1 = 0.25f + 1.1f * t1;
            const float h0 = 0.04f + 0.14f * t0;
            const float h1 = 0.04f + 0.14f * t1;
            const Color c0 = withAlpha(kFoam, 0.55f * (1.0f - t0) * f);
            const Color c1 = withAlpha(kFoam, 0.55f * (1.0f - t1) * f);
            fillTriangleGradient(fr.at(a0, s * (m0 - h0)), c0, fr.at(a1, s * (m1 - h1)), c1, fr.at(a1, s * (m1 + h1)), clear);
            fillTriangleGradient(fr.at(a0, s * (m0 - h0)), c0, fr.at(a1, s * (m1 + h1)), clear, fr.at(a0, s * (m0 + h0)), clear);
        }
    }
    // Hull: a foam halo, the dark outline, the deck.
    fillShipHull(ship, 1.45f, withAlpha(kFoam, 0.35f * f));
    // Order matters: each narrower hull covers the wider one drawn before it, leaving the halo and
    // outline showing only as rims.
    fillShipHull(ship, 1.12f, withAlpha(kShipOutline, f));
    fillShipHull(ship, 1.0f, withAlpha(kShipDeck, f));
    // Superstructure and bridge; widths run along the heading.
    fillRotatedRect(fr.at(0.06f, 0.0f), 0.2f * length, 0.6f * beam, theta, withAlpha(kSuperstructure, f));
    fillRotatedRect(fr.at(0.13f, 0.0f), 0.06f * length, 0.5f * beam, theta, withAlpha(kBridge, f));
    fillRotatedRect(fr.at(-0.2f, 0.0f), 0.07f * length, 0.44f * beam, theta, withAlpha(kSuperstructure, f));
    // Funnels and mast.
    const Color dark = withAlpha(kDarkMetal, f);
    for (const float a : {0.0f, -0.1f}) {
        fillCircle(fr.at(a, 0.0f), 0.25f * beam, withAlpha(kFunnelRim, f));
        fillCircle(fr.at(a, 0.0f), 0.16f * beam, dark);
    }
    // The mast has a fixed radius that doesn't scale with the ship.
    fillCircle(fr.at(0.09f, 0.0f), 2.5f, dark);
    // Turrets, all four on the same aim point.
    const Color light = withAlpha(kTurretHousing, f);
    for (const float a : {0.33f, 0.21f, -0.27f, -0.38f}) {
        const Vec2 t = fr.at(a, 0.0f);
        // Each turret aims from its own position, so turrets at different points along the hull
        // turn to slightly different angles toward the shared aim point.
        const Vec2 d = normalizeVec2(Vec2{ship.aimX - t.x, ship.aimY - t.y});
        const Vec2 e{-d.y, d.x};
        const float phi = std::atan2(d.y, d.x);
        fillCircle(t, 0.3f * beam, dark);
        // Three barrels, 3.5 apart, reach from 0.2 to 0.62 half-beams ahead. The housing drawn
        // next covers their roots.
        for (const float k : {-3.5f, 0.0f, 3.5f})
            drawLine(along(along(t, d, 0.2f * beam), e, k), along(along(t, d, 0.62f * beam), e, k), 2.0f, dark);
        fillRotatedRect(along(t, d, -0.06f * beam), 0.38f * beam, 0.44f * beam, phi, light);
        fillCircle(along(t, d, 0.12f * beam), 0.22f * beam, light);
        fillRotatedRect(along(t, d, -0.2f * beam), 0.1f * beam, 0.44f * beam, phi, withAlpha(kSuperstructure, f));
    }
    // Fire after a hit.
    if (ship.burnTime > 0.0f) {
        const float t = view.clock;
        // The fire sits at hitAlong along the length, 0.1 half-beams off the centre line toward
        // the left normal.
        const Vec2 fire = fr.at(ship.hitAlong, 0.1f);
        // The product of two sines stays within [-1, 1], so the flicker factor k stays between 0.4
        // and 1.0.
        const float k = 0.7f + 0.3f * std::sin(13.0f * t) * std::sin(7.3f * t);
        fillCircle(fire, 9.0f * k, withAlpha(kFireOuter, 0.9f * f));
        fillCircle(fire, 5.0f * k, withAlpha(kFireCore, f));
        view.addGlow(fire, 70.0f, withAlpha(kFireLight, 0.3f * k * f));
    }
}

// Fills the part of a 40-unit cell where the corner values, clockwise from the top-left, are below
// the threshold, with straight cuts along the boundary. Walking each edge, it keeps corners that
// are inside and adds the interpolated crossing point wherever an edge changes side. For example,
// v[0] = 0, v[1] = 2 and threshold 1 put a crossing at the top edge's midpoint. The result has at
// most six points and is filled as a fan from poly[0]. When two opposite corners are inside, the
// fan also covers the middle between them.
void WarshipArt::fillHullContour(float x, float y, const float v[4], float threshold, Color color) {
    const bool inside[4] = {v[0] < threshold, v[1] < threshold, v[2] < threshold, v[3] < threshold};
    const int32_t count = inside[0] + inside[1] + inside[2] + inside[3];
    if (count == 4) {
        fillRect(x, y, 40.0f, 40.0f, color);
        return;
    }
    if (count == 0) return;
    const Vec2 corners[4] = {{x, y}, {x + 40.0f, y}, {x + 40.0f, y + 40.0f}, {x, y + 40.0f}};
    Vec2 poly[8];
    int32_t n = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t next = (k + 1) & 3;
        if (inside[k]) poly[n++] = corners[k];
        if (inside[k] != inside[next]) {
            // The two values differ here (one below the threshold, one not), so this divides by
            // a non-zero amount.
            const float t = (threshold - v[k]) / (v[next] - v[k]);
            poly[n++] = Vec2{corners[k].x + (corners[next].x - corners[k].x) * t, corners[k].y + (corners[next].y - corners[k].y) * t};
        }
    }
    for (int32_t i = 1; i + 1 < n; ++i) fillTriangle(poly[0], poly[i], poly[i + 1], color);
}

// Paints one void cell as deck plating or as the hull's side, using hull values at its corners,
// where values below kDeckEdge count as deck. The values one row up give each corner its northward
// change.
void WarshipArt::drawVoid(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float t = view.clock;
    const float x = static_cast<float>(col) * 40.0f;
    const float y = static_cast<float>(row) * 40.0f;
    // Corners clockwise from the top-left, and the values one row higher.
    const int32_t cc[4] = {col, col + 1, col + 1, col};
    const int32_t cr[4] = {row, row, row + 1, row + 1};
    float d[4];
    float above[4];
    for (int32_t k = 0; k < 4; ++k) {
        d[k] = hullCornerAt(cc[k], cr[k]);
        above[k] = hullCornerAt(cc[k], cr[k] - 1);
    }
    // Plating tone varies smoothly across the deck through seeded value noise, and both branches
    // below use the same tone.
    auto platingColor = [&] { return scaleColor(kDeckPlating, 0.93f + 0.1f * valueNoise(x, y, 190.0f, map.seed ^ 0x3du)); };

    if (d[0] < kDeckEdge && d[1] < kDeckEdge && d[2] < kDeckEdge && d[3] < kDeckEdge) {
        // Deck plating between the rooms, inside the hull: no sea detail shows through.
        const Color plating = platingColor();
        fillRect(x, y, 40.0f, 40.0f, plating);
        const Color seam = scaleColor(plating, 0.74f);
        fillRect(x, y, 40.0f, 1.2f, seam);
        fillRect(x, y, 1.2f, 40.0f, seam);
        // Adds a small highlight dot on every third diagonal of cells.
        if ((col + row) % 3 == 0) fillRect(x + 3.0f, y + 3.0f, 1.5f, 1.5f, scaleColor(plating, 1.25f));
        // A wall to the north casts a 22-unit shadow into the cell, and a wall to the west a
        // 13-unit one, matching light that falls toward the lower right.
        if (map.tileAt(col, row - 1) == TileWall)
            fillRectGradientV(x, y, 40.0f, 22.0f, withAlpha(kBlack, 0.5f), withAlpha(kBlack, 0.0f));
        if (map.tileAt(col - 1, row) == TileWall)
            fillRectGradientH(x, y, 13.0f, 40.0f, withAlpha(kBlack, 0.32f), withAlpha(kBlack, 0.0f));
        return;
    }

    // The ship's side seen from above and south: each band is the deck's outline pushed down, so
    // it shows only on the southern flanks.
    float upper[4];
    float lower[4];
    float water[4];
    float shallow[4];
    float foam[4];
    bool openSea = true;
    for (int32_t k = 0; k < 4; ++k) {
        // dk is how much the value changes one row up. Each band moves d part of the way toward
        // that value, which shifts the deck contour down by 0.32, 0.7 and 0.9 rows. The min keeps
        // each band at least 0.05, 0.09 or 0.13 below d, so it still rims the deck where that
        // shift would not widen it.
        const float dk = above[k] - d[k];
        // A per-corner wave that moves with the clock makes the shallows and foam lines breathe.
        const float sk = std::sin(static_cast<float>(13 * cr[k] + 7 * cc[k]) * 0.37f + 1.7f * t);
        upper[k] = std::min(d[k] + 0.32f * dk, d[k] - 0.05f);
        lower[k] = std::min(d[k] + 0.7f * dk, d[k] - 0.09f);
        water[k] = std::min(d[k] + 0.9f * dk, d[k] - 0.13f);
        shallow[k] = water[k] - 0.6f - 0.12f * sk;
        foam[k] = water[k] - 0.17f - 0.07f * sk;
        // shallow is the lowest of all the bands: lower ≤ upper, water ≤ lower, and foam and
        // shallow both sit below water. So if no shallow corner falls below kDeckEdge, nothing in
        // this cell shows, and the sea underneath stays uncovered.
        if (shallow[k] < kDeckEdge) openSea = false;
    }
    if (openSea) return;
    const Color plating = platingColor();
    // Bands are drawn widest first so each narrower one covers the last: shallows, foam dots,
    // foam, waterline, lower side, upper side, then deck.
    fillHullContour(x, y, shallow, kDeckEdge, withAlpha(kShallows, 0.3f));

    // Foam dots along the waterline, breathing each at its own pace.
    const uint32_t h = warship::saltedHash(col, row, map.seed, 0xf0u);
    for (uint32_t i = 0; i < 3; ++i) {
        // Each of the three dots gets a hashed position in the cell, and v interpolates the water
        // values there. Only dots lying 0.15 to 0.55 past the waterline edge are drawn, which puts
        // them in the foam and shallows just beyond it.
        const float fx = static_cast<float>((h >> (8 * i)) & 31u) / 32.0f;
        const float fy = static_cast<float>((h >> (8 * i + 4)) & 31u) / 32.0f;
        const float top = water[0] + (water[1] - water[0]) * fx;
        const float bottom = water[3] + (water[2] - water[3]) * fx;
        const float v = top + (bottom - top) * fy - kDeckEdge;
        if (!(v >= 0.15f && v <= 0.55f)) continue;
        // Each dot pulses with its own hashed phase at 2.2 radians per unit of clock, with size
        // and alpha rising and falling together.
        const float q = 0.5f + 0.5f * std::sin(static_cast<float>((h >> (5 * i)) % 17u) + 2.2f * t);
        fillCircle(Vec2{x + 40.0f * fx, y + 40.0f * fy}, 1.2f + 1.3f * q, withAlpha(kFoam, 0.55f * q));
    }

    fillHullContour(x, y, foam, kDeckEdge, withAlpha(kFoam, 0.78f));
    fillHullContour(x, y, water, kDeckEdge, kWaterline);
    fillHullContour(x, y, lower, kDeckEdge, kSideLower);
    fillHullContour(x, y, upper, kDeckEdge, kSideUpper);
    fillHullContour(x, y, d, kDeckEdge, plating);
}

}  // namespace art
