// The colony's outdoor installations on the ground around the level (the landing pad with its
// lander, solar arrays, domes, lattice masts, tank rows, boulder fields, craters), the traffic
// over them, and the layer above the figures: the glass sheen over lit rooms and the lander in
// flight.
#include <algorithm>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"

namespace art {

using namespace asteroid;

namespace {

constexpr Color kSteel = 0xFF6E625Au;
constexpr Color kHullGrey = 0xFF9E928Au;
constexpr Color kPalePanel = 0xFFD5CEC9u;
constexpr Color kOrangeLit = 0xFF2EB0FFu;
constexpr Color kOrangeDim = 0xFF10405Au;
constexpr Color kRedLit = 0xFF3D4AFFu;
constexpr Color kRedDim = 0xFF181A5Au;
// This mirrors the class constant so the free functions here can use it unqualified.
constexpr Color kShadow = AsteroidArt::kShadow;

// Returns an offset of length r at angle a in radians; callers add it to a centre with vadd.
Vec2 polar(float r, float a) { return Vec2{r * std::cos(a), r * std::sin(a)}; }

// The pad is a disc of radius 94 at c, with a ring of 12 lamps at radius 84. art.padPhase picks
// what stands on it: 0 draws the parked lander, 1 or 3 draw only its moving shadow and dust rings,
// and any other phase draws an empty pad.
void drawPad(const ArtView& view, const AsteroidArt& art, Vec2 c) {
    const float clock = view.clock;
    fillEllipse(c.x + 6.0f, c.y + 6.0f, 96.0f, 92.0f, withAlpha(kShadow, 0.4f));
    fillCircle(c, 94.0f, 0xFF4D5355u);
    fillCircle(c, 88.0f, 0xFF585F62u);
    strokeCircle(c, 72.0f, 6.0f, withAlpha(kOrangeLit, 0.6f));
    strokeCircle(c, 44.0f, 2.5f, withAlpha(0xFFEAE3DDu, 0.45f));
    for (int32_t i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 2.0f;
        drawLine(vadd(c, polar(50.0f, a)), vadd(c, polar(64.0f, a)), 5.0f, withAlpha(0xFFEAE3DDu, 0.45f));
    }
    fillCircle(vadd(c, Vec2{-30.0f, -34.0f}), 14.0f, withAlpha(0xFF33383Au, 0.5f));
    fillCircle(vadd(c, Vec2{10.0f, 6.0f}), 34.0f, withAlpha(0xFF292C2Eu, 0.35f));

    // While the lander stands all lamps blink together; otherwise a lit pair runs round the ring.
    const int32_t chase = truncToInt(10.0f * clock);
    for (int32_t i = 0; i < 12; ++i) {
        const float fi = static_cast<float>(i);
        const Vec2 p = vadd(c, polar(84.0f, kTwoPi * fi / 12.0f));
        // In phase 0, each lamp is lit for the first second of every 2 s, with a 0.02 per-lamp
        // shift. Otherwise, a lamp is lit when chase - i wraps to 0 or 1, which is lamp chase and
        // the one after it in index order.
        const bool lit = art.padPhase == 0 ? std::fmod(0.5f * clock + 0.02f * fi, 1.0f) < 0.5f
                                           : wrapIndex(chase - i, 12) <= 1;
        fillCircle(p, 3.0f, 0xFF2E2A2Au);
        fillCircle(p, 2.0f, lit ? kOrangeLit : kOrangeDim);
        // Only lit lamps add a glow, so dim lamps cost nothing in the glow layer.
        if (lit) view.addGlow(p, 18.0f, withAlpha(kOrangeLit, 0.35f));
    }

    if (art.padPhase == 0) {
        fillEllipse(c.x + 14.0f, c.y + 12.0f, 34.0f, 22.0f, withAlpha(kShadow, 0.7f));
        AsteroidArt::drawLander(c, 1.0f, false, clock);
    } else if (art.padPhase == 1 || art.padPhase == 3) {
        // The lander is in the air (the overlay draws it); its shadow slides away and fades.
        const float h = art.landerHeight();
        // v runs from 1 on the ground to 0 at height 200, and s grows with the square of the
        // height. For example, at h = 100: v = 0.5, s ≈ 33.3, the shadow moves about (90.7, 57)
        // from c, it is scaled by 0.8, and its alpha is 0.3. The 0.95 s and 0.3 s terms match the
        // lander's drift in drawOverlay.
        const float v = std::clamp(1.0f - h / 200.0f, 0.0f, 1.0f);
        const float s = h * h / 300.0f;
        const float f = 0.6f + 0.4f * v;
        fillEllipse(c.x + 14.0f + 0.95f * s + 0.45f * h, c.y + 12.0f + 0.3f * s + 0.35f * h, 34.0f * f, 22.0f * f,
                    withAlpha(kShadow, 0.6f * v));
        for (int32_t k = 0; k < 3; ++k) {
            // Three rings, a third of a cycle apart, each grow from radius 30 to 110 every 1/1.4
            // s. As they grow they thin from width 7 to 1 and fade, and v fades them further as
            // the lander climbs.
            const float t = std::fmod(static_cast<float>(k) / 3.0f + 1.4f * clock, 1.0f);
            strokeCircle(c, 30.0f + 80.0f * t, 1.0f + 6.0f * (1.0f - t), withAlpha(0xFF8C969Au, 0.35f * v * (1.0f - t)));
        }
    }
}

// There are three panel rows 38 apart, each width × 40 - 12 long. Each row gets a slanted shadow
// below it, a light frame, a dark cell face, grid lines every 12, and one centre line.
void drawSolarArray(const ArtView& view, const AsteroidArt::SurfaceItem& item) {
    const float x = tileX(item.col) + 6.0f;
    const float y = tileX(item.row) + 8.0f;
    const float len = static_cast<float>(item.width) * 40.0f - 12.0f;
    const Color grid = withAlpha(0xFF8E5A3Au, 0.8f);
    for (int32_t i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        const float t0 = y + 38.0f * fi;
        fillQuad(Vec2{x + 10.0f, t0 + 26.0f}, Vec2{x + len + 10.0f, t0 + 26.0f}, Vec2{x + len + 14.0f, t0 + 34.0f},
                 Vec2{x + 14.0f, t0 + 34.0f}, withAlpha(kShadow, 0.75f));
        fillRect(x, t0, len, 24.0f, 0xFFAFA39Au);
        fillRect(x + 2.0f, t0 + 2.0f, len - 4.0f, 20.0f, 0xFF522D1Bu);
        for (float g = x + 14.0f; g < x + len - 4.0f; g += 12.0f) fillRect(g, t0 + 2.0f, 1.0f, 20.0f, grid);
        fillRect(x + 2.0f, t0 + 11.5f, len - 4.0f, 1.0f, grid);
        // A slanted gleam sweeps along the row in the first half of every 1 / 0.12 s.
        const float t = std::fmod(static_cast<float>((item.hash >> 3) & 1023u) / 1023.0f + 0.12f * view.clock + 0.07f * fi, 1.0f);
        if (t < 0.5f) {
            const float g = x + 2.0f * t * len;
            const float e = x + len - 2.0f;
            fillQuad(Vec2{std::max(g - 10.0f, x + 2.0f), t0 + 22.0f}, Vec2{std::min(g + 2.0f, e), t0 + 22.0f},
                     Vec2{std::min(g + 12.0f, e), t0 + 2.0f}, Vec2{std::min(g, e), t0 + 2.0f}, withAlpha(kWhite, 0.18f));
        }
    }
}

// The dome is centred on its footprint, since width × 20 is half of width × 40. Three spokes start
// at a hash angle and turn at 0.05 rad/s. The red hub lamp is lit for 0.15 s of every 2 s.
void drawDome(const ArtView& view, const AsteroidArt::SurfaceItem& item) {
    const Vec2 d{tileX(item.col) + static_cast<float>(item.width) * 20.0f, tileX(item.row) + static_cast<float>(item.height) * 20.0f};
    fillEllipse(d.x + 18.0f, d.y + 16.0f, 44.0f, 36.0f, withAlpha(kShadow, 0.75f));
    fillRect(d.x - 8.0f, d.y + 20.0f, 16.0f, 22.0f, kSteel);
    fillCircle(d, 46.0f, kHullGrey);
    fillCircle(d, 43.0f, kPalePanel);
    fillCircle(vadd(d, Vec2{5.0f, 5.0f}), 34.0f, 0xFFB9B0A9u);
    strokeCircle(d, 22.0f, 1.2f, kHullGrey);
    const float b = static_cast<float>((item.hash >> 4) & 1023u) / 1023.0f * kTwoPi + 0.05f * view.clock;
    for (int32_t i = 0; i < 3; ++i) {
        const float a = b + kTwoPi * static_cast<float>(i) / 3.0f;
        drawLine(vadd(d, polar(38.0f, a)), d, 2.0f, kSteel);
    }
    fillCircle(d, 5.0f, 0xFF4A403Au);
    fillCircle(d, 2.0f, std::fmod(view.clock, 2.0f) < 0.15f ? kRedLit : kRedDim);
}

// a is the mast's foot, h is a hash angle for the guy anchors, and p runs along the top crossbar.
// The shadow comes first and falls along (78, 60): guy shadows end at 0.8 of it, and the crossbar
// shadow sits at 0.86. The real guys, base, lattice and crossbar are drawn over it.
void drawMast(const ArtView& view, const AsteroidArt::SurfaceItem& item) {
    const Vec2 a{tileX(item.col) + 32.0f, tileX(item.row) + 44.0f};
    const float h = static_cast<float>((item.hash >> 6) & 1023u) / 1023.0f * kTwoPi;
    const Vec2 p{std::cos(h + kPi / 2.0f), std::sin(h + kPi / 2.0f)};
    const Vec2 shadowEnd = vadd(a, Vec2{78.0f, 60.0f});
    // q is perpendicular to the shadow's direction; the shadow's two edges start 4.5 either side
    // of the foot and meet at shadowEnd.
    const Vec2 u = normalizeVec2(Vec2{78.0f, 60.0f});
    const Vec2 q{-u.y, u.x};
    Vec2 anchors[3];
    for (int32_t i = 0; i < 3; ++i) anchors[i] = vadd(a, polar(34.0f, h + kTwoPi * static_cast<float>(i) / 3.0f));

    for (const Vec2& g : anchors) drawLine(g, vadd(a, Vec2{62.4f, 48.0f}), 1.0f, withAlpha(kShadow, 0.35f));
    drawLine(vadd(a, vscale(q, 4.5f)), shadowEnd, 2.0f, withAlpha(kShadow, 0.7f));
    drawLine(vsub(a, vscale(q, 4.5f)), shadowEnd, 2.0f, withAlpha(kShadow, 0.7f));
    // Six diagonal braces join the point at (j - 1)/7 on one tapering edge to the point at j/7 on
    // the other, giving the lattice's zigzag.
    for (int32_t j = 1; j <= 6; ++j) {
        const float v = static_cast<float>(j) / 7.0f;
        const float w = static_cast<float>(j - 1) / 7.0f;
        drawLine(vsub(vadd(a, vscale(Vec2{78.0f, 60.0f}, w)), vscale(q, 4.5f * (1.0f - w))),
                 vadd(vadd(a, vscale(Vec2{78.0f, 60.0f}, v)), vscale(q, 4.5f * (1.0f - v))), 1.0f, withAlpha(kShadow, 0.55f));
    }
    const Vec2 arm = vadd(a, Vec2{67.08f, 51.6f});
    drawLine(vsub(arm, vscale(p, 12.0f)), vadd(arm, vscale(p, 12.0f)), 2.0f, withAlpha(kShadow, 0.6f));

    for (const Vec2& g : anchors) {
        fillCircle(vadd(g, Vec2{1.0f, 1.0f}), 2.6f, withAlpha(kShadow, 0.6f));
        fillCircle(g, 2.4f, 0xFF7E726Au);
    }
    fillPolygon(vadd(a, Vec2{2.0f, 2.0f}), 4, 13.0f, kPi / 4.0f, withAlpha(kShadow, 0.5f));
    fillPolygon(a, 4, 12.0f, kPi / 4.0f, 0xFF5E524Au);
    const float h2 = h + kPi / 3.0f;
    for (int32_t i = 0; i < 3; ++i)
        drawLine(vadd(a, polar(6.5f, h2 + kTwoPi * static_cast<float>(i) / 3.0f)), a, 1.2f, 0xFF92867Eu);
    strokePolygon(a, 3, 6.5f, h2, 1.5f, kHullGrey);
    strokePolygon(a, 3, 4.0f, h2, 1.2f, 0xFFBDB2AAu);
    for (const Vec2& g : anchors) drawLine(g, a, 1.0f, withAlpha(0xFFBDB2AAu, 0.75f));
    drawLine(vsub(a, vscale(p, 13.0f)), vadd(a, vscale(p, 13.0f)), 2.0f, 0xFFBDB2AAu);
    fillCircle(vsub(a, vscale(p, 13.0f)), 1.8f, kPalePanel);
    fillCircle(vadd(a, vscale(p, 13.0f)), 1.8f, kPalePanel);

    // The lamp is lit while t < 0.18, which is 0.225 s of every 1.25 s, starting at a per-mast
    // hash offset.
    const float t = std::fmod(static_cast<float>((item.hash >> 2) & 1023u) / 1023.0f + 0.8f * view.clock, 1.0f);
    const bool lit = t < 0.18f;
    fillCircle(a, 2.8f, lit ? kRedLit : kRedDim);
    if (lit) view.addGlow(a, 30.0f, withAlpha(kRedLit, 0.5f));
}

// Three tanks stand 38 apart on a 76-long pipe. The middle one sits 8 lower and is lighter, with a
// differently coloured band.
void drawTanks(const AsteroidArt::SurfaceItem& item) {
    const float x = tileX(item.col) + 22.0f;
    const float y = tileX(item.row) + 30.0f;
    drawLine(Vec2{x, y}, Vec2{x + 76.0f, y}, 4.0f, kSteel);
    for (int32_t i = 0; i < 3; ++i) {
        const Vec2 t{x + 38.0f * static_cast<float>(i), i == 1 ? y + 8.0f : y};
        fillEllipse(t.x + 10.0f, t.y + 9.0f, 16.8f, 12.0f, withAlpha(kShadow, 0.75f));
        fillCircle(t, 16.0f, kHullGrey);
        fillCircle(vsub(t, Vec2{2.0f, 2.0f}), 14.08f, i == 1 ? 0xFFE2DDD9u : 0xFFD1CAC4u);
        fillCircle(vsub(t, Vec2{6.0f, 6.0f}), 5.12f, withAlpha(kWhite, 0.6f));
        fillRect(t.x - 13.6f, t.y - 1.5f, 27.2f, 3.0f, withAlpha(i == 1 ? 0xFFFF9B3Du : 0xFF2EB0FFu, 0.8f));
    }
}

// Three boulders read the same hash shifted by 0, 5 and 10 bits. From it each takes an x and y
// within 52 of the corner, a radius of 5 to 15, and its shape seed. The same item therefore always
// draws the same field.
void drawBoulderField(const AsteroidArt::SurfaceItem& item) {
    const float x = tileX(item.col) + 14.0f;
    const float y = tileX(item.row) + 14.0f;
    for (const uint32_t k : {0u, 5u, 10u}) {
        const uint32_t v = item.hash >> k;
        AsteroidArt::drawBoulder(Vec2{x + static_cast<float>((v >> 2) & 1023u) / 1023.0f * 52.0f,
                                      y + static_cast<float>((v >> 7) & 1023u) / 1023.0f * 52.0f},
                                 5.0f + 10.0f * static_cast<float>((v >> 12) & 1023u) / 1023.0f, v,
                                 scaleColor(0xFF78848Au, 0.8f), 1.0f);
    }
}

// The pad centre lies 2.5 tiles in from the item's corner, at 40 units per tile; for example, col
// 10, row 4 gives (500, 260).
Vec2 padCentre(const AsteroidArt::SurfaceItem& pad) {
    return Vec2{(static_cast<float>(pad.col) + 2.5f) * 40.0f, (static_cast<float>(pad.row) + 2.5f) * 40.0f};
}

}  // namespace

// An item is skipped when its footprint lies more than 120 outside the view on three sides, or
// more than 160 past the bottom edge. Traffic is drawn after all items so it lies on top of them.
void AsteroidArt::drawOverTiles(const ArtView& view) {
    const VisibleArea& a = view.area;
    for (const SurfaceItem& item : items) {
        const float x = tileX(item.col);
        const float y = tileX(item.row);
        const float w = static_cast<float>(item.width) * 40.0f;
        const float h = static_cast<float>(item.height) * 40.0f;
        if (x > a.x1 + 120.0f || a.x0 - 120.0f > x + w || y > a.y1 + 160.0f || a.y0 - 120.0f > y + h) continue;
        drawSurfaceItem(view, item);
    }
    drawTraffic(view);
}

// Crater items use their own centre and radius, not the footprint, and take the surface's base
// colour so they sit in the rock.
void AsteroidArt::drawSurfaceItem(const ArtView& view, const SurfaceItem& item) const {
    if (item.ground < 0.9f) return;  // it would stand in open space
    switch (item.kind) {
    case Pad:
        drawPad(view, *this, padCentre(item));
        break;
    case SolarArray:
        drawSolarArray(view, item);
        break;
    case Dome:
        drawDome(view, item);
        break;
    case Mast:
        drawMast(view, item);
        break;
    case Tanks:
        drawTanks(item);
        break;
    case Boulders:
        drawBoulderField(item);
        break;
    case Crater:
        drawCrater(Vec2{item.centreX, item.centreY}, item.radius, 0xFF3F3E3Eu, 1.0f);
        break;
    default:
        break;
    }
}

// alpha multiplies every colour through at, so the lander fades as one piece. The engine glows use
// additive blending, which is reset before the body so the body blends normally. The outer glow's
// radius wavers between 46 and 54 at 40 rad/s.
void AsteroidArt::drawLander(Vec2 q, float alpha, bool engines, float clock) {
    auto at = [alpha](Color c, float k = 1.0f) { return withAlpha(c, k * alpha); };
    const Color hull = 0xFF3EA1C9u;
    if (engines) {
        setBlendMode(BlendMode::Additive);
        drawGlow(q, 50.0f + 4.0f * std::sin(40.0f * clock), at(0xFF66B0FFu, 0.55f));
        drawGlow(q, 30.0f, at(0xFFA0D9FFu, 0.6f));
        resetBlendMode();
    }
    for (int32_t i = 0; i < 4; ++i) {
        // The four legs point along the diagonals, 45° off the axes.
        const float a = kPi / 4.0f + static_cast<float>(i) * kPi / 2.0f;
        drawLine(vadd(q, polar(12.0f, a)), vadd(q, polar(30.0f, a)), 2.4f, at(0xFFABA19Au));
        fillCircle(vadd(q, polar(31.0f, a)), 3.6f, at(0xFFABA19Au));
    }
    fillPolygon(vadd(q, Vec2{1.5f, 1.5f}), 8, 19.0f, kPi / 8.0f, at(scaleColor(hull, 0.62f)));
    fillPolygon(q, 8, 18.0f, kPi / 8.0f, at(hull));
    drawLine(vadd(q, Vec2{-12.0f, -8.0f}), vadd(q, Vec2{8.0f, 10.0f}), 1.2f, at(0xFF8AD5F2u, 0.7f));
    drawLine(vadd(q, Vec2{-14.0f, 4.0f}), vadd(q, Vec2{-2.0f, -12.0f}), 1.0f, at(0xFF226A8Au, 0.7f));
    for (const Vec2 o : {Vec2{-15.0f, -2.0f}, Vec2{11.0f, -2.0f}, Vec2{-2.0f, -15.0f}, Vec2{-2.0f, 11.0f}})
        fillRect(q.x + o.x, q.y + o.y, 4.0f, 4.0f, at(kSteel));
    fillRect(q.x - 10.0f, q.y - 8.0f, 22.0f, 18.0f, at(0xFF92867Eu));
    fillRect(q.x - 11.0f, q.y - 9.0f, 21.0f, 17.0f, at(0xFFD8D2CDu));
    fillRect(q.x - 8.0f, q.y - 9.0f, 15.0f, 3.0f, at(0xFF30221Au));
    fillRect(q.x - 6.0f, q.y - 8.5f, 3.0f, 1.0f, at(kWhite, 0.5f));
    strokeCircle(vadd(q, Vec2{-1.0f, 1.0f}), 3.5f, 1.2f, at(kHullGrey));
    fillCircle(vadd(q, Vec2{7.0f, 4.0f}), 4.0f, at(kHullGrey));
    fillCircle(vadd(q, Vec2{6.5f, 3.5f}), 3.0f, at(0xFFEEE9E6u));
}

// This has two parts: a glass glare over every lit room that is not dark and lies near the view,
// then the lander while it is in the air.
void AsteroidArt::drawOverlay(const ArtView& view) {
    const VisibleArea& area = view.area;
    const TileMap& m = *view.map;
    for (size_t i = 0; i < m.rooms.size(); ++i) {
        const Room& r = m.rooms[i];
        if (r.dark != 0 || !isRoomLit(m, static_cast<int32_t>(i))) continue;
        const float w = static_cast<float>(r.w);
        const float h = static_cast<float>(r.h);
        const float cx = (static_cast<float>(r.x) + 0.5f * w) * 40.0f;
        const float cy = (static_cast<float>(r.y) + 0.5f * h) * 40.0f;
        // The room's larger side in world units serves as the culling margin, since the glare arc
        // reaches that far from the centre.
        const float reach = std::max(w, h) * 40.0f;
        if (!(area.x0 - reach < cx && cx < area.x1 + reach && area.y0 - reach < cy && cy < area.y1 + reach)) continue;
        // An arc of glass glare over the upper left of the room.
        Vec2 points[11];
        // The eleven points lie on an ellipse with radii 16w and 16h, from angle 1.08π to 1.44π,
        // where both cos and sin are negative.
        for (int32_t j = 0; j <= 10; ++j) {
            const float a = (1.08f + 0.036f * static_cast<float>(j)) * kPi;
            points[j] = Vec2{cx + 16.0f * w * std::cos(a), cy + 16.0f * h * std::sin(a)};
        }
        for (int32_t j = 1; j <= 10; ++j) {
            // sin(π j / 10) is 0 at both ends and 1 in the middle, so the arc fades in and out.
            const float s = std::sin(kPi * static_cast<float>(j) / 10.0f);
            drawLine(points[j - 1], points[j], 7.0f, withAlpha(kWhite, 0.05f * s));
            drawLine(points[j - 1], points[j], 2.5f, withAlpha(kWhite, 0.07f * s));
        }
    }

    // The lander is drawn here only in phases 1 and 3, and only when padIndex names an existing
    // item.
    if (padIndex < 0 || static_cast<size_t>(padIndex) >= items.size() || (padPhase != 1 && padPhase != 3)) return;
    const float h = landerHeight();
    // The lander stays fully opaque up to height 120 and fades out by 260; for example, h = 190
    // gives a = 0.5.
    const float a = std::clamp(1.0f - (h - 120.0f) / 140.0f, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const Vec2 c = padCentre(items[static_cast<size_t>(padIndex)]);
    if (!(area.x0 - 400.0f < c.x && c.x < area.x1 + 400.0f && area.y0 - 400.0f < c.y && c.y < area.y1 + 400.0f)) return;
    // The lander rises toward the lower right and grows as it climbs.
    const float drift = h * h / 300.0f;
    // The lander's drift matches its shadow's in drawPad. For example, h = 150 gives drift 75, an
    // offset of (71.25, 22.5), and a scale of 1.5. The lander is then drawn at the origin of that
    // transform.
    pushTransform(Vec2{c.x + 0.95f * drift, c.y + 0.3f * drift}, 1.0f + h / 300.0f);
    drawLander(Vec2{}, a, true, view.clock);
    popTransform();
}

}  // namespace art
