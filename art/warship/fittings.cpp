// The dressing of the ship's open deck, drawn over the tiles: railings along the deck's edge,
// portholes and corrosion on its southern side, and on the deck well inside the hull the guns,
// ventilators, bitts, boats and other fittings. The guns turn toward the passing ships and aircraft.
#include <cmath>

#include "art/warship/warship_art_class.h"
#include "render/draw.h"

namespace art {

namespace {

using warship::add;
using warship::along;

constexpr Color kRailing = 0xffdddad5u;
constexpr Color kCorrosion = 0xff2c4a7au;
constexpr Color kTurretBody = 0xff7e746au;
constexpr Color kTurretFront = 0xff9f958bu;
constexpr Color kTurretRoof = 0xff91877du;
constexpr Color kTurretHatch = 0xff62584eu;
constexpr Color kTurretBarrel = 0xff423c35u;
constexpr Color kFlakBarrel = 0xff3d3730u;

Color black(float alpha) { return withAlpha(kBlack, alpha); }

// One railing piece from p to q: its shadow on the deck, a lower rail, three posts and the top rail.
void drawRailing(Vec2 p, Vec2 q) {
    // Both offsets are negative in y, so the lower rail sits 3.5 units and the top rail and post
    // tops 7 units toward smaller y from the deck line, where the shadow lies.
    const Vec2 up7{0.0f, -7.0f};
    const Vec2 up35{0.0f, -3.5f};
    drawLine(p, q, 2.0f, black(0.3f));
    drawLine(add(p, up35), add(q, up35), 1.0f, withAlpha(kRailing, 0.7f));
    const Vec2 mid{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f};
    for (const Vec2 s : {p, mid, q}) drawLine(s, add(s, up7), 1.6f, kRailing);
    drawLine(add(p, up7), add(q, up7), 1.8f, kRailing);
}

// The railing where the deck's edge (the field at 1.6) crosses the cell. A saddle cell gives four
// crossings and two pieces, joined in the order the edges are walked.
void drawCellRailings(float x, float y, const float d[4]) {
    // The corners go in the order drawOverTiles fills d: (col, row), (col + 1, row), (col + 1, row
    // + 1), (col, row + 1), with 40 units per cell.
    const Vec2 corners[4] = {{x, y}, {x + 40.0f, y}, {x + 40.0f, y + 40.0f}, {x, y + 40.0f}};
    Vec2 points[4];
    int32_t n = 0;
    for (int32_t k = 0; k < 4; ++k) {
        // The & 3 wraps 3 back to 0, so the fourth edge closes the square.
        const int32_t next = (k + 1) & 3;
        const bool a = d[k] < WarshipArt::kDeckEdge;
        const bool b = d[next] < WarshipArt::kDeckEdge;
        // An edge is crossed only when its two ends lie on different sides of kDeckEdge; that also
        // means d[next] differs from d[k], so the division below never divides by zero.
        if (a == b) continue;
        // Linear interpolation along the edge: were kDeckEdge 1.6, corner values 1.2 and 2.0 give
        // t = 0.4 / 0.8 = 0.5, a point 20 units along the 40-unit edge.
        const float t = (WarshipArt::kDeckEdge - d[k]) / (d[next] - d[k]);
        points[n++] = Vec2{corners[k].x + (corners[next].x - corners[k].x) * t, corners[k].y + (corners[next].y - corners[k].y) * t};
    }
    // Walking a closed square changes side an even number of times, so n ends at 0, 2 or 4.
    if (n >= 2) drawRailing(points[0], points[1]);
    if (n == 4) drawRailing(points[2], points[3]);
}

// Two cylinders lying along the deck's edge, side by side.
void drawCylinders(Vec2 c, bool horizontal) {
    const Color strap = 0xff3e3933u;
    for (int32_t j = 0; j < 2; ++j) {
        // j = 0 gives -11.5 and j = 1 gives 1.5. The two cylinders are 10 thick, so they span
        // -11.5 to -1.5 and 1.5 to 11.5, centred on c with a 3-unit gap.
        const float offset = 13.0f * static_cast<float>(j) - 11.5f;
        // When horizontal, each body runs 22 units along x. drawDeckFitting chooses this when the
        // hull normal is mostly vertical.
        if (horizontal) {
            const float yj = c.y + offset;
            fillRect(c.x - 12.0f, yj + 3.0f, 26.0f, 10.0f, black(0.25f));
            fillRectGradientV(c.x - 11.0f, yj, 22.0f, 10.0f, 0xffe1e7e6u, 0xff8a918eu);
            // The radius-5 end caps round off the 10-thick body. The two caps are given different
            // shades.
            fillCircle(Vec2{c.x - 11.0f, yj + 5.0f}, 5.0f, 0xffafb7b4u);
            fillCircle(Vec2{c.x + 11.0f, yj + 5.0f}, 5.0f, 0xffc3cac8u);
            for (const float d : {-5.0f, 5.0f}) fillRect(c.x + d - 1.0f, yj, 2.0f, 10.0f, strap);
        } else {
            const float xj = c.x + offset;
            fillRect(xj + 2.0f, c.y - 10.0f, 10.0f, 26.0f, black(0.25f));
            fillRectGradientH(xj, c.y - 11.0f, 10.0f, 22.0f, 0xffe1e7e6u, 0xff8a918eu);
            fillCircle(Vec2{xj + 5.0f, c.y - 11.0f}, 5.0f, 0xffcbd2d0u);
            fillCircle(Vec2{xj + 5.0f, c.y + 11.0f}, 5.0f, 0xffa4aca9u);
            for (const float d : {-5.0f, 5.0f}) fillRect(xj, c.y + d - 1.0f, 10.0f, 2.0f, strap);
        }
    }
}

// v is the keel direction: (1, 0) when horizontal, else (0, -1). w = (-v.y, v.x) is v turned a
// quarter turn, and b is v's angle (0 or -π/2), so the rotated rects follow the keel.
void drawBoat(Vec2 c, bool horizontal) {
    const Vec2 v = horizontal ? Vec2{1.0f, 0.0f} : Vec2{0.0f, -1.0f};
    const Vec2 w{-v.y, v.x};
    const float b = std::atan2(v.y, v.x);
    const Color hull = 0xffd0cdc9u;
    const Color cover = 0xff66786eu;
    const Color davit = 0xff39342eu;
    fillRotatedRect(add(c, Vec2{2.0f, 3.0f}), 30.0f, 15.0f, b, black(0.25f));
    fillRotatedRect(along(c, v, -2.0f), 26.0f, 14.0f, b, hull);
    // The hull rect, 26 long and centred 2 behind c, spans -15 to 11 along v. The bow triangle
    // continues from 11 to 19, and the stern circle centred at -15 rounds the other end.
    fillTriangle(along(along(c, v, 11.0f), w, 7.0f), along(c, v, 19.0f), along(along(c, v, 11.0f), w, -7.0f), hull);
    fillCircle(along(c, v, -15.0f), 7.0f, hull);
    fillRotatedRect(along(c, v, -2.0f), 24.0f, 9.0f, b, cover);
    fillTriangle(along(along(c, v, 10.0f), w, 4.5f), along(c, v, 15.0f), along(along(c, v, 10.0f), w, -4.5f), cover);
    fillRotatedRect(along(c, v, -2.0f), 24.0f, 1.2f, b, 0xff54635au);
    // The two davits stand at -12 and 10 along the keel. Each is a 22-unit bar across it, with a
    // knob on the -w end.
    for (const float s : {-12.0f, 10.0f}) {
        const Vec2 at = along(c, v, s);
        drawLine(along(at, w, -11.0f), along(at, w, 11.0f), 2.2f, davit);
        fillCircle(along(at, w, -11.0f), 2.2f, davit);
    }
}

}  // namespace

// A finite-difference gradient of the distance field over the cell's corners. The field grows away
// from the hull, so the normal points toward the sea. Example: d0 = d1 = 0 and d2 = d3 = 1 give
// (0, 2), normalized to (0, 1), toward larger rows.
Vec2 WarshipArt::hullNormal(int32_t col, int32_t row) const {
    const float d0 = hullCornerAt(col, row);
    const float d1 = hullCornerAt(col + 1, row);
    const float d2 = hullCornerAt(col + 1, row + 1);
    const float d3 = hullCornerAt(col, row + 1);
    return normalizeVec2(Vec2{(d1 + d2) - (d0 + d3), (d3 + d2) - (d0 + d1)});
}

void WarshipArt::drawOverTiles(const ArtView& view) {
    const TileMap& map = *view.map;
    const VisibleArea& a = view.area;
    for (int32_t row = a.row0; row <= a.row1; ++row) {
        for (int32_t col = a.col0; col <= a.col1; ++col) {
            // Dressing is drawn only on void tiles. The hull's deck lies where the level has no
            // tile.
            if (map.tileAt(col, row) != TileVoid) continue;
            const float d[4] = {hullCornerAt(col, row), hullCornerAt(col + 1, row), hullCornerAt(col + 1, row + 1), hullCornerAt(col, row + 1)};
            // Counts the corners at or past the deck edge. A count of 4 is sea, 1 to 3 is an edge
            // cell that gets side and railing, and 0 is deck.
            const int32_t beyond = (d[0] >= kDeckEdge) + (d[1] >= kDeckEdge) + (d[2] >= kDeckEdge) + (d[3] >= kDeckEdge);
            if (beyond == 4) continue;  // open sea
            const float x = static_cast<float>(col) * 40.0f;
            const float y = static_cast<float>(row) * 40.0f;
            if (beyond > 0) {
                // The edge running roughly east to west with the sea to the south: the ship's side
                // shows there, with a porthole and now and then a corrosion streak.
                const float top = (d[0] + d[1]) * 0.5f;
                // Averaging each pair gives the field at the middle of the cell's north and south
                // edges. The test needs the north inside, the south outside, and both edges nearly
                // level, with corners within 0.4.
                const float bottom = (d[3] + d[2]) * 0.5f;
                if (top < kDeckEdge && kDeckEdge <= bottom && std::fabs(d[1] - d[0]) <= 0.4f && std::fabs(d[2] - d[3]) <= 0.4f) {
                    // Interpolates where the edge crosses in y. With top 1.2, bottom 2.0 and the
                    // edge at 1.6, ye = y + 0.4 × 40 / 0.8 = y + 20. bottom > top holds here, so
                    // there is no zero divisor.
                    const float ye = y + (kDeckEdge - top) * 40.0f / (bottom - top);
                    // The hash depends only on cell and seed, so the same streak appears on every
                    // frame. g % 3 == 0 marks the cells that get one. (g >> 4) % 24 places it 6 to
                    // 29 units into the cell.
                    const uint32_t g = warship::saltedHash(col, row, map.seed, 0x5cbu);
                    if (g % 3u == 0)
                        fillRectGradientV(x + 6.0f + static_cast<float>((g >> 4) % 24u), ye + 2.0f, 2.5f, 20.0f, withAlpha(kCorrosion, 0.55f),
                                          withAlpha(kCorrosion, 0.0f));
                    // The porthole sits at the cell's centre column, 12 units past the edge line.
                    // It is drawn as a rim, the glass, and a highlight shifted up and left.
                    fillCircle(Vec2{x + 20.0f, ye + 12.0f}, 3.6f, 0xff48413au);
                    fillCircle(Vec2{x + 20.0f, ye + 12.0f}, 2.5f, 0xff2c2215u);
                    fillCircle(Vec2{x + 19.2f, ye + 11.2f}, 0.8f, withAlpha(kWhite, 0.6f));
                }
                drawCellRailings(x, y, d);
            }
            // Fittings stand only well inside the hull; the ring of deck nearest the edge stays bare.
            if (d[0] < 1.3f && d[1] < 1.3f && d[2] < 1.3f && d[3] < 1.3f) drawDeckFitting(view, col, row);
        }
    }
}

void WarshipArt::drawBollard(Vec2 c, uint32_t hash, bool extras) {
    fillRoundedRect(Rect{c.x - 17.0f, c.y - 9.0f, 34.0f, 20.0f}, 0.4f, 4, 0xff3b3630u);
    for (const float dx : {-8.5f, 8.5f}) {
        const Vec2 post{c.x + dx, c.y + 1.0f};
        // Each post is a dark rim, a body, and a highlight shifted 1.5 up and left.
        fillCircle(post, 6.8f, 0xff332f2au);
        fillCircle(post, 5.8f, 0xff6a6259u);
        fillCircle(Vec2{post.x - 1.5f, post.y - 1.5f}, 3.0f, 0xff8f877eu);
    }
    // Rope round the posts in a figure of eight.
    drawLine(Vec2{c.x - 8.5f, c.y - 4.5f}, Vec2{c.x + 8.5f, c.y + 6.5f}, 2.6f, kRope);
    drawLine(Vec2{c.x - 8.5f, c.y + 6.5f}, Vec2{c.x + 8.5f, c.y - 4.5f}, 2.6f, kRope);
    // drawDeckFitting passes false, so bitts drawn from there stop here.
    if (!extras) return;
    // (hash >> 1) % 5 lengthens the trailing rope's end by 0 to 4 units, so bitts with different
    // hashes differ.
    drawLine(Vec2{c.x + 13.5f, c.y + 3.0f}, Vec2{c.x + 20.0f, c.y + 14.0f + static_cast<float>((hash >> 1) % 5u)}, 2.6f, kRope);
    drawLifeRing(Vec2{c.x - 9.5f, c.y - 2.0f}, 9.5f, 3.8f);
}

void WarshipArt::drawDeckFitting(const ArtView& view, int32_t col, int32_t row) const {
    const TileMap& map = *view.map;
    const uint32_t h = warship::saltedHash(col, row, map.seed, 0xf17u);
    // fittingKindAt gives 0 for a bare cell, or for one whose left or upper neighbour holds a
    // fitting. Kinds 1 to 9 select the cases below.
    const uint8_t kind = fittingKindAt(col, row, map.seed);
    if (kind == 0) return;
    const float t = view.clock;
    const Vec2 n = hullNormal(col, row);
    // Example: n = (0.3, 0.95) is horizontal. Cylinders and boat then lie along x.
    const bool horizontal = std::fabs(n.y) > std::fabs(n.x);
    const Vec2 c{static_cast<float>(col) * 40.0f + 20.0f, static_cast<float>(row) * 40.0f + 20.0f};
    switch (kind) {
    case 1: {  // gun turret
        // turretAim aims at the nearest ship within 1800 units that is not leaving and lies inside
        // its cone about the normal. With none, it sways about the normal by up to 0.4 rad over
        // the clock. nullptr means the target itself is not wanted.
        const float a = turretAim(c, n, h, t, nullptr);
        // u points down the barrels and p across them. The twin barrels run 10 to 31 along u at
        // ±4.5 across, so they reach 16 units past the 15-radius base. They are drawn before the
        // body, which covers their roots.
        const Vec2 u{std::cos(a), std::sin(a)};
        const Vec2 p{-std::sin(a), std::cos(a)};
        fillCircle(add(c, Vec2{2.0f, 3.0f}), 16.0f, black(0.3f));
        fillCircle(c, 15.0f, kDarkMetal);
        for (const float k : {-4.5f, 4.5f}) {
            drawLine(along(along(c, u, 10.0f), p, k), along(along(c, u, 31.0f), p, k), 3.2f, kTurretBarrel);
            fillCircle(along(along(c, u, 12.0f), p, k), 2.6f, 0xff332f2au);
        }
        fillCircle(along(c, u, -7.0f), 11.0f, kTurretBody);
        fillRotatedRect(c, 18.0f, 22.0f, a, kTurretBody);
        fillRotatedRect(along(c, u, 7.0f), 5.0f, 21.0f, a, kTurretFront);
        fillRotatedRect(along(along(c, u, -3.0f), p, -3.0f), 14.0f, 4.0f, a, kTurretRoof);
        const Vec2 q = along(c, u, -5.0f);
        fillRotatedRect(along(q, p, 6.0f), 8.0f, 5.0f, a, kTurretHatch);
        fillRotatedRect(along(q, p, -8.5f), 6.0f, 4.0f, a, kTurretHatch);
        break;
    }
    case 2: {  // flak gun
        const float a = flakAim(c, n, h, t);
        const Vec2 u{std::cos(a), std::sin(a)};
        const Vec2 p{-std::sin(a), std::cos(a)};
        fillCircle(add(c, Vec2{2.0f, 3.0f}), 15.0f, black(0.28f));
        fillCircle(c, 14.5f, 0xff7e756cu);
        fillCircle(c, 11.5f, kDarkMetal);
        // Five brass rounds ring the mount at radius 9, spaced 1.256 rad apart (about a fifth of a
        // turn) from 0.4 rad. Each is turned a further π/2 so it lies along the ring.
        for (int32_t i = 0; i < 5; ++i) {
            const float b = 0.4f + 1.256f * static_cast<float>(i);
            fillRotatedRect(Vec2{c.x + 9.0f * std::cos(b), c.y + 9.0f * std::sin(b)}, 4.0f, 2.2f, b + kPi / 2.0f, kBrass);
        }
        fillRotatedRect(c, 9.0f, 10.0f, a, 0xff6e655cu);
        for (const float k : {-2.6f, 2.6f}) {
            // Both barrels start on the mount's centre line, offset ±2.6 across it, and end 20
            // units out along u.
            const Vec2 muzzle = along(along(c, u, 20.0f), p, k);
            drawLine(along(c, p, k), muzzle, 2.0f, kFlakBarrel);
            fillCircle(muzzle, 1.5f, kFlakBarrel);
        }
        break;
    }
    case 3:  // ventilator
        fillCircle(add(c, Vec2{2.0f, 3.0f}), 11.0f, black(0.25f));
        fillCircle(c, 10.0f, 0xff7d746bu);
        fillCircle(add(c, Vec2{2.5f, 0.0f}), 7.0f, 0xff25211cu);
        fillArc(c, 8.0f, 10.0f, 180.0f, 300.0f, 0xff9e958cu);
        break;
    case 4:
        drawBollard(c, h, false);
        break;
    case 5:
        drawCylinders(c, horizontal);
        break;
    case 6:  // ready-use locker
        fillRect(c.x - 11.0f, c.y - 8.0f, 24.0f, 18.0f, black(0.25f));
        fillRect(c.x - 12.0f, c.y - 9.0f, 24.0f, 17.0f, 0xff3c6056u);
        fillRect(c.x - 12.0f, c.y - 9.0f, 24.0f, 2.0f, 0xff4e7b70u);
        fillRect(c.x - 12.0f, c.y - 1.0f, 24.0f, 3.0f, kHazardYellow);
        break;
    case 7:
        drawBoat(c, horizontal);
        break;
    case 8:  // skylight grille
        fillRect(c.x - 13.0f, c.y - 9.0f, 26.0f, 20.0f, black(0.25f));
        fillRect(c.x - 14.0f, c.y - 10.0f, 4.0f, 20.0f, 0xff6b635au);
        fillRect(c.x + 10.0f, c.y - 10.0f, 4.0f, 20.0f, 0xff6b635au);
        fillRectGradientV(c.x - 10.0f, c.y - 8.0f, 20.0f, 16.0f, 0xff9a948cu, 0xff46413au);
        // The six slats start at -9 and step 3.4, so the last covers 8 to 9 inside the 20-wide
        // glass from -10 to 10.
        for (int32_t i = 0; i < 6; ++i) fillRect(c.x - 9.0f + 3.4f * static_cast<float>(i), c.y - 8.0f, 1.0f, 16.0f, withAlpha(0xff2c2823u, 0.6f));
        break;
    // Kind 9, the highest fittingKindAt returns, falls through to here.
    default:  // spent casings
        fillCircle(c, 11.0f, black(0.2f));
        for (uint32_t i = 0; i < 6; ++i) {
            // Each casing reads its own bits of h: x offset (h >> 3i) % 22 - 11 gives -11 to 10,
            // and y offset (h >> (4i + 1)) % 18 - 9 gives -9 to 8. The largest shift is 21, within
            // 32 bits.
            const Vec2 at{c.x + static_cast<float>((h >> (3 * i)) % 22u) - 11.0f, c.y + static_cast<float>((h >> (4 * i + 1)) % 18u) - 9.0f};
            fillRotatedRect(at, 6.0f, 2.2f, 1.1f * static_cast<float>(i), kBrass);
        }
        break;
    }
}

}  // namespace art
