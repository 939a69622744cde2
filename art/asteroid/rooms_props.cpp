// Room decorations and props. A lit room gets a rail with inward brackets, soft shadows of its
// tiers and ribs, ceiling lights and a marker by kind (the start ring, the last room's landing
// circle, the secret room's sigil); a dark room only shows a tyre track and a trail of boot
// prints on its floor. Props: cargo crates, desks, suit lockers, consoles and planters.
#include <algorithm>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace asteroid;

namespace {

// Caps the anchors drawLitFrame collects, which sizes its fixed stack array; edge anchors past
// this count are dropped, not stored.
constexpr size_t kMaxAnchors = 64;

// A plain floor cell without a prop: where tracks and prints show.
bool bareFloorCell(const TileMap& m, Vec2 p) {
    // Flooring the point over 40 gives the tile, so a negative coordinate lands in the tile before
    // it rather than rounding toward zero, e.g. x = -5 gives col -1.
    const int32_t col = floorToInt(p.x / 40.0f);
    const int32_t row = floorToInt(p.y / 40.0f);
    // The inside test is checked first, so tileAt and holdsProp only see coordinates on the map; a
    // point off the map is never bare.
    return m.inside(col, row) && m.tileAt(col, row) == TileFloor && !holdsProp(m, col, row);
}

// Draws in layers: the two frame shadows and the ribs (all shifted by off), then the rail, then
// the brackets over the rail, then, for a room whose dark field is 0, the ceiling glows.
void drawLitFrame(const ArtView& view, const Room& room) {
    const float rx = tileX(room.x);
    const float ry = tileX(room.y);
    const float rw = tileX(room.w);
    const float rh = tileX(room.h);
    const Vec2 c{rx + rw / 2.0f, ry + rh / 2.0f};
    const Color s = withAlpha(AsteroidArt::kShadow, 0.12f);
    const Vec2 off{14.0f, 12.0f};

    // Both shadow frames are centred on the room, at 62% and 30% of its size, shifted by the same
    // 14, 12 as off.
    strokeRect(Rect{c.x - 0.31f * rw + 14.0f, c.y - 0.31f * rh + 12.0f, 0.62f * rw, 0.62f * rh}, 3.0f, s);
    strokeRect(Rect{c.x - 0.15f * rw + 14.0f, c.y - 0.15f * rh + 12.0f, 0.3f * rw, 0.3f * rh}, 3.0f, s);

    // Anchors along the edges; a very large room stops adding them at the buffer's end.
    Vec2 anchors[kMaxAnchors];
    size_t count = 0;
    auto add = [&](Vec2 p) {
        if (count < kMaxAnchors) anchors[count++] = p;
    };
    // The step is a quarter of the side but never under 3 tiles, e.g. w = 20 gives anchors at i =
    // 0, 5, 10, 15, 20 on both the top and bottom edges, and w = 8 gives 0, 3, 6.
    const int32_t sx = std::max(room.w / 4, 3);
    const int32_t sy = std::max(room.h / 4, 3);
    // This loop runs up to i == room.w, so the corners get anchors; the side loop below starts at
    // sy and stops before room.h, so it adds no corner twice.
    for (int32_t i = 0; i <= room.w && count < kMaxAnchors; i += sx) {
        add(Vec2{rx + tileX(i), ry});
        add(Vec2{rx + tileX(i), ry + rh});
    }
    for (int32_t j = sy; j < room.h && count < kMaxAnchors; j += sy) {
        add(Vec2{rx, ry + tileX(j)});
        add(Vec2{rx + rw, ry + tileX(j)});
    }

    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = anchors[i];
        // Each rib runs from its anchor 70% of the way to the centre, with both ends shifted by
        // off.
        drawLine(vadd(p, off), vadd(vadd(p, vscale(vsub(c, p), 0.7f)), off), 3.0f, s);
    }
    // The rail is inset 2 points: a wide dark stroke, then a thin lighter stroke over it.
    strokeRect(Rect{rx + 2.0f, ry + 2.0f, rw - 4.0f, rh - 4.0f}, 5.0f, 0xFF6F625Au);
    strokeRect(Rect{rx + 2.0f, ry + 2.0f, rw - 4.0f, rh - 4.0f}, 1.5f, 0xFFA0938Au);

    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = anchors[i];
        // std::clamp would need lo <= hi, which a room under 14 units across breaks.
        const Vec2 q{std::min(std::max(p.x, rx + 7.0f), rx + rw - 7.0f), std::min(std::max(p.y, ry + 7.0f), ry + rh - 7.0f)};
        // d points from the clamped anchor toward the centre, so each 20-point bracket arm points
        // into the room.
        const Vec2 d = normalizeVec2(vsub(c, q));
        // edge is d turned a quarter turn at 1.5 points, which moves the highlight line to one
        // side of the arm.
        const Vec2 edge{1.5f * d.y, -1.5f * d.x};
        const Vec2 tip = vadd(q, vscale(d, 20.0f));
        drawLine(q, tip, 5.0f, 0xFF80736Au);
        drawLine(vadd(q, edge), vadd(tip, edge), 1.5f, 0xFFBAAEA5u);
        // The base plates come after the arm, so they cover its root.
        fillRect(q.x - 5.0f, q.y - 5.0f, 10.0f, 10.0f, 0xFF50453Eu);
        fillRect(q.x - 3.5f, q.y - 3.5f, 7.0f, 7.0f, 0xFF80736Au);
        fillCircle(q, 1.4f, 0xFF372F2Au);
    }

    if (room.dark == 0) {
        // Glows sit on an nx by ny grid at k/(nx+1) of the width and j/(ny+1) of the height, so
        // none touches a wall; a 12 by 8 tile room gets nx = 2, ny = 2, four glows at the thirds.
        const int32_t nx = std::max(room.w / 5, 1);
        const int32_t ny = std::max(room.h / 4, 1);
        for (int32_t j = 1; j <= ny; ++j)
            for (int32_t k = 1; k <= nx; ++k)
                view.addGlow(Vec2{rx + static_cast<float>(k) * rw / static_cast<float>(nx + 1),
                                  ry + static_cast<float>(j) * rh / static_cast<float>(ny + 1)},
                             120.0f, withAlpha(0xFFBAE6FFu, 0.07f));
    }
}

void drawStartMarker(const Room& room) {
    // The marker sits 18% of the room height below the room centre, and its two discs are offset
    // from that point in opposite directions.
    const Vec2 c{tileX(room.x) + tileX(room.w) / 2.0f, tileX(room.y) + tileX(room.h) / 2.0f};
    const Vec2 m{c.x, c.y + 0.18f * tileX(room.h)};
    const Color p = withAlpha(0xFFEAE3DDu, 0.1f);
    strokeCircle(m, 46.0f, 5.0f, p);
    fillPie(vadd(m, Vec2{-4.0f, 0.0f}), 30.0f, 0.0f, 360.0f, 24, p);
    fillPie(vadd(m, Vec2{8.0f, -5.0f}), 27.0f, 0.0f, 360.0f, 24, withAlpha(0xFF4A4032u, 0.12f));
}

void drawLandingCircle(const ArtView& view, const Room& room) {
    const Vec2 c{tileX(room.x) + tileX(room.w) / 2.0f, tileX(room.y) + tileX(room.h) / 2.0f};
    // The radius is 0.36 of the shorter side in points, e.g. a 10 by 8 tile room gives 0.36 * 40 *
    // 8 = 115.2.
    const float r = 0.36f * 40.0f * static_cast<float>(std::min(room.w, room.h));
    const Color amber = withAlpha(0xFF2EB0FFu, 0.2f);
    const Color pale = withAlpha(0xFFEAE3DDu, 0.12f);
    strokeCircle(c, r, 10.0f, amber);
    strokeCircle(c, 0.72f * r, 3.0f, amber);
    // The 16 ticks are turned by half a step (pi/16), and they alternate colours by the parity of
    // i.
    for (int32_t i = 0; i < 16; ++i) {
        const float q = kTwoPi * static_cast<float>(i) / 16.0f + kPi / 16.0f;
        const Vec2 d{std::cos(q), std::sin(q)};
        drawLine(vadd(c, vscale(d, 0.78f * r)), vadd(c, vscale(d, 0.94f * r)), 7.0f, (i & 1) != 0 ? pale : amber);
    }
    // The bar is 8% of r, capped at 16 points; the three rectangles make an H between -0.24r and
    // +0.24r, e.g. r = 115.2 gives bars 9.2 points wide.
    const float bar = std::min(0.08f * r, 16.0f);
    fillRect(c.x - 0.24f * r, c.y - 0.3f * r, bar, 0.6f * r, pale);
    fillRect(c.x + 0.24f * r - bar, c.y - 0.3f * r, bar, 0.6f * r, pale);
    fillRect(c.x - 0.24f * r + bar, c.y - bar / 2.0f, 0.48f * r - 2.0f * bar, bar, pale);

    // Three neighbouring lights run round the ring, one step every 1/8 s.
    const int32_t k = truncToInt(8.0f * view.clock);
    for (int32_t j = 0; j < 12; ++j) {
        const float a = kTwoPi * static_cast<float>(j) / 12.0f;
        const Vec2 p = vadd(c, Vec2{(r + 14.0f) * std::cos(a), (r + 14.0f) * std::sin(a)});
        // wrapIndex folds k - j into the ring of 12, so the lit lamps are j = k, k-1 and k-2
        // around the ring; at clock 2.0, k = 16 lights j = 4, 3 and 2.
        const bool lit = wrapIndex(k - j, 12) < 3;
        fillCircle(p, 4.5f, 0xFF28221Eu);
        fillCircle(p, 3.0f, lit ? 0xFF2EB0FFu : 0xFF10354Au);
        if (lit) view.addGlow(p, 24.0f, withAlpha(0xFF2EB0FFu, 0.35f));
    }
}

// Scaled to 0.34 of the shorter side. The alpha pulses between 0.16 and 0.28 with sin(2t). The two
// outer hexagons and the spokes turn together at 0.08 rad/s, while the inner hexagon turns the
// other way at 0.15 rad/s.
void drawSigil(const ArtView& view, const Room& room) {
    const float rx = tileX(room.x);
    const float ry = tileX(room.y);
    const float rw = tileX(room.w);
    const float rh = tileX(room.h);
    const Vec2 c{rx + rw / 2.0f, ry + rh / 2.0f};
    const float t = view.clock;
    const float r = 0.34f * 40.0f * static_cast<float>(std::min(room.w, room.h));
    const Color g = withAlpha(0xFFFF6CB5u, 0.22f + 0.06f * std::sin(2.0f * t));
    strokePolygon(c, 6, r, 0.08f * t, 4.0f, g);
    strokePolygon(c, 6, 0.8f * r, 0.08f * t, 2.0f, g);
    for (int32_t i = 0; i < 6; ++i) {
        const float q = kTwoPi * static_cast<float>(i) / 6.0f + 0.08f * t;
        const Vec2 d{std::cos(q), std::sin(q)};
        drawLine(vadd(c, vscale(d, 0.3f * r)), vadd(c, vscale(d, 0.8f * r)), 2.0f, g);
    }
    strokePolygon(c, 6, 0.3f * r, -0.15f * t, 3.0f, g);
    // A lamp with a glow sits 22 points in from each corner of the room.
    for (const Vec2 p : {Vec2{rx + 22.0f, ry + 22.0f}, Vec2{rx + rw - 22.0f, ry + 22.0f}, Vec2{rx + 22.0f, ry + rh - 22.0f},
                         Vec2{rx + rw - 22.0f, ry + rh - 22.0f}}) {
        fillCircle(p, 3.5f, 0xFFFF6CB5u);
        view.addGlow(p, 70.0f, withAlpha(0xFFFF6CB5u, 0.28f));
    }
}

void drawTyreTrack(const TileMap& m, const Room& room, uint32_t a) {
    // Bit 0 of the hash chooses the axis the track follows; other bits, taken through
    // hashFraction, set its lane, amplitude and phase.
    const bool alongX = (a & 1u) != 0;
    const float start = alongX ? tileX(room.x) : tileX(room.y);
    const float length = (alongX ? tileX(room.w) : tileX(room.h)) - 4.0f;
    // The lane is 1.5 tiles in from the near wall plus a hashed share of the side less 3 tiles (at
    // least 1), e.g. room.y = 10, h = 9 and fraction 0.5 give 40 * (10 + 1.5 + 3) = 580.
    const float centre = alongX ? 40.0f * (static_cast<float>(room.y) + 1.5f + hashFraction(a, 3) * static_cast<float>(std::max(room.h - 3, 1)))
                                : 40.0f * (static_cast<float>(room.x) + 1.5f + hashFraction(a, 3) * static_cast<float>(std::max(room.w - 3, 1)));
    const float amplitude = 14.0f + 30.0f * hashFraction(a, 13);
    const float phase = kTwoPi * hashFraction(a, 17);
    // The lane wanders by a sine of 14 to 44 points at 0.006 rad per point, about 1047 points per
    // wave.
    auto point = [&](float s) {
        const float along = start + s;
        const float across = centre + amplitude * std::sin(0.006f * s + phase);
        return alongX ? Vec2{along, across} : Vec2{across, along};
    };
    // A tread pair every 9 points, starting 4 in and stopping before the far wall less 4.
    for (float s = 4.0f; s < length; s += 9.0f) {
        const Vec2 p1 = point(s);
        // The heading comes from a point 2 further along, and it rotates both the treads and the
        // wheel offset.
        const Vec2 d = normalizeVec2(vsub(point(s + 2.0f), p1));
        const float q = std::atan2(d.y, d.x);
        // The two wheels run 10 points either side of the lane; each tread is skipped unless it
        // lands on bare floor, so the track breaks under props.
        for (const float g : {-1.0f, 1.0f}) {
            const Vec2 w = vadd(p1, vscale(Vec2{-d.y, d.x}, 10.0f * g));
            if (!bareFloorCell(m, w)) continue;
            fillRotatedRect(w, 6.0f, 5.0f, q, withAlpha(AsteroidArt::kShadow, 0.2f));
            fillRotatedRect(vadd(w, vscale(d, 3.5f)), 1.5f, 5.0f, q, withAlpha(0xFF808A8Eu, 0.18f));
        }
    }
}

void drawBootTrail(const TileMap& m, const Room& room, uint32_t h) {
    // The trail starts within a one-tile margin across the room and half a tile below its top
    // edge.
    Vec2 p{40.0f * (static_cast<float>(room.x) + 1.0f + hashFraction(h, 1) * static_cast<float>(room.w - 2)),
           40.0f * (static_cast<float>(room.y) + 0.5f)};
    // The heading starts at pi/2 (toward increasing y), give or take 0.5 rad, and then weaves by
    // up to 0.08 rad a step with a hashed phase.
    float q = kPi / 2.0f + hashFraction(h, 11) - 0.5f;
    const float f = 6.0f * hashFraction(h, 21);
    // At 12 points a step and 60 steps at most, a trail is at most 720 points long.
    for (int32_t i = 0; i < 60; ++i) {
        q += 0.08f * std::sin(0.3f * static_cast<float>(i) + f);
        p = vadd(p, Vec2{12.0f * std::cos(q), 12.0f * std::sin(q)});
        const int32_t col = floorToInt(p.x / 40.0f);
        const int32_t row = floorToInt(p.y / 40.0f);
        // Leaving the room's tile rectangle ends the trail, while a covered cell inside the room
        // only skips that print.
        if (col < room.x || col >= room.x + room.w || row < room.y || row >= room.y + room.h) break;
        if (!bareFloorCell(m, p)) continue;
        // Prints alternate 3.5 points left and right of the path, with odd steps on one side.
        const float side = (i & 1) != 0 ? 3.5f : -3.5f;
        AsteroidArt::drawBootPrint(vadd(p, Vec2{-side * std::sin(q), side * std::cos(q)}), q, 1.0f);
    }
}

}  // namespace

void AsteroidArt::drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
    const TileMap& m = *view.map;
    // The hash depends only on the room index, its position and the map seed, so each room draws
    // the same art every frame.
    const uint32_t a = hash3(roomIndex, 7 * room.x + room.y, static_cast<int32_t>(m.seed ^ 0x8007u));
    if (!isRoomLit(m, roomIndex)) {
        // Dark rooms take their track and trail from different bits of the hash (a and a >> 5) and
        // return before any frame is drawn.
        drawTyreTrack(m, room, a);
        drawBootTrail(m, room, a >> 5);
        return;
    }
    drawLitFrame(view, room);
    // Kinds other than these three get the frame alone.
    switch (room.kind) {
    case RoomStart:
        drawStartMarker(room);
        break;
    case RoomSecret:
        drawSigil(view, room);
        break;
    case RoomLast:
        drawLandingCircle(view, room);
        break;
    default:
        break;
    }
}

namespace {

void drawCrate(float x, float y, uint32_t a) {
    static constexpr Color kCrates[4] = {0xFFD2CDC9u, 0xFF2B77D9u, 0xFFA68A6Eu, 0xFFA8C4BFu};
    // The low two bits pick the base colour, and a hashed factor from 0.92 to 1.0 varies its
    // brightness.
    const Color u = scaleColor(kCrates[a & 3u], 0.92f + 0.08f * hashFraction(a, 4));
    // The layers stack from back to front: shadow, body, darker lower face, top highlight, slats,
    // corner caps, handle and status light.
    fillRect(x + 3.0f, y + 4.0f, 34.0f, 33.0f, scaleColor(u, 0.45f));
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 23.0f, u);
    fillRect(x + 4.0f, y + 27.0f, 32.0f, 9.0f, scaleColor(u, 0.7f));
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 2.0f, scaleColor(u, 1.18f));
    for (int32_t i = 0; i < 3; ++i) fillRect(x + 9.0f + 9.0f * static_cast<float>(i), y + 6.0f, 2.5f, 20.0f, scaleColor(u, 0.82f));
    const Color metal = 0xFF352E2Au;
    fillRect(x + 3.0f, y + 3.0f, 6.0f, 6.0f, metal);
    fillRect(x + 31.0f, y + 3.0f, 6.0f, 6.0f, metal);
    fillRect(x + 3.0f, y + 30.0f, 6.0f, 7.0f, metal);
    fillRect(x + 31.0f, y + 30.0f, 6.0f, 7.0f, metal);
    fillRect(x + 13.0f, y + 29.0f, 14.0f, 4.0f, withAlpha(0xFF1B1715u, 0.55f));
    // The status light takes the first colour when (a >> 6) % 3 is 0, and the second otherwise.
    fillRect(x + 29.0f, y + 30.0f, 2.0f, 2.0f, (a >> 6) % 3u == 0 ? 0xFF3D4AFFu : 0xFF9AFF5Cu);
}

void drawDesk(float x, float y, uint32_t a) {
    fillRect(x + 1.0f, y + 28.0f, 38.0f, 9.0f, 0xFF5E524Au);
    fillRect(x + 3.0f, y + 35.0f, 3.0f, 4.0f, 0xFF352E2Au);
    fillRect(x + 34.0f, y + 35.0f, 3.0f, 4.0f, 0xFF352E2Au);
    fillRect(x + 1.0f, y + 6.0f, 38.0f, 23.0f, 0xFFBFB5AEu);
    fillRect(x + 1.0f, y + 6.0f, 38.0f, 2.0f, 0xFFDED7D2u);
    fillRect(x + 4.0f, y + 12.0f, 15.0f, 11.0f, 0xFF92867Eu);
    for (uint32_t i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        // Bits 0 to 2 each drop one of the three circles by 2 points, and each circle's channels
        // rise by 8 per index.
        fillCircle(Vec2{x + 7.5f + 4.5f * fi, y + 17.0f + 2.0f * static_cast<float>((a >> i) & 1u)}, 2.0f,
                   packColor(0x5Cu + 8u * i, 0x58u + 8u * i, 0x50u + 8u * i, 255u));
    }
    // Bit 0, which also moved the first circle, chooses between the lit screen and the lamp arm.
    if ((a & 1u) != 0) {
        fillRect(x + 23.0f, y + 11.0f, 13.0f, 10.0f, 0xFF221D1Au);
        fillRect(x + 24.0f, y + 12.0f, 11.0f, 8.0f, withAlpha(0xFFFFE67Fu, 0.5f));
    } else {
        fillRect(x + 25.0f, y + 20.0f, 9.0f, 4.0f, 0xFF352E2Au);
        drawLine(Vec2{x + 29.0f, y + 21.0f}, Vec2{x + 27.0f, y + 10.0f}, 3.0f, 0xFF4A403Au);
        fillCircle(Vec2{x + 27.0f, y + 10.0f}, 2.5f, 0xFF221D1Au);
    }
    fillCircle(Vec2{x + 22.0f, y + 24.0f}, 2.5f, withAlpha(0xFFFFE67Fu, 0.55f));
}

void drawSuitLocker(float x, float y, uint32_t a) {
    fillRect(x + 3.0f, y + 1.0f, 34.0f, 38.0f, 0xFF3B322Cu);
    fillRect(x + 5.0f, y + 3.0f, 30.0f, 31.0f, 0xFF2A2016u);
    fillRect(x + 14.0f, y + 13.0f, 12.0f, 12.0f, 0xFFDFD9D5u);
    drawLine(Vec2{x + 14.0f, y + 15.0f}, Vec2{x + 10.0f, y + 26.0f}, 3.5f, 0xFFCEC7C2u);
    drawLine(Vec2{x + 26.0f, y + 15.0f}, Vec2{x + 30.0f, y + 26.0f}, 3.5f, 0xFFCEC7C2u);
    fillRect(x + 15.0f, y + 25.0f, 4.0f, 8.0f, 0xFFC6BEB9u);
    fillRect(x + 21.0f, y + 25.0f, 4.0f, 8.0f, 0xFFC6BEB9u);
    // Bit 0 picks the stripe colour, and bits 3 and 4 (mask 0x18) pick the status light below.
    fillRect(x + 14.0f, y + 18.0f, 12.0f, 2.0f, (a & 1u) != 0 ? 0xFF3D8AFFu : 0xFFFF9B3Du);
    fillCircle(Vec2{x + 20.0f, y + 9.0f}, 5.5f, 0xFFEEE9E6u);
    fillEllipse(x + 20.0f, y + 9.5f, 3.8f, 3.0f, 0xFF3AA2D9u);
    drawLine(Vec2{x + 7.0f, y + 30.0f}, Vec2{x + 15.0f, y + 5.0f}, 2.0f, withAlpha(kWhite, 0.12f));
    fillRect(x + 3.0f, y + 34.0f, 34.0f, 5.0f, 0xFF2C2520u);
    fillRect(x + 30.0f, y + 35.0f, 3.0f, 2.0f, (a & 0x18u) != 0 ? 0xFF9AFF5Cu : 0xFF2EB0FFu);
}

void drawConsole(const ArtView& view, float x, float y, uint32_t a) {
    const float t = view.clock;
    // One console in three stutters in bursts.
    float flicker = 1.0f;
    // For a % 3 == 0, the fmod window is under 1.2 of 5 and advances 0.4 per second, so a 3-second
    // burst comes every 12.5 seconds at a hashed offset.
    if (a % 3u == 0 && std::fmod(5.0f * hashFraction(a, 5) + 0.4f * t, 5.0f) < 1.2f) {
        // Inside a burst, k is rehashed 15 times a second, and the ticks whose share is over half
        // dim the trace and glow to 0.1.
        const uint32_t k = low16(hash3(truncToInt(15.0f * t), static_cast<int32_t>(a % 997u), 3));
        flicker = static_cast<float>(k) / 65535.0f > 0.5f ? 0.1f : 1.0f;
    }
    fillRect(x + 2.0f, y + 6.0f, 36.0f, 31.0f, 0xFF2A231Eu);
    fillRect(x + 2.0f, y + 30.0f, 36.0f, 7.0f, 0xFF1C1714u);
    fillRect(x + 5.0f, y + 9.0f, 30.0f, 17.0f, 0xFF181A0Bu);
    const Color trace = withAlpha(0xFFC8FF5Cu, 0.85f * flicker);
    Vec2 prev{x + 6.0f, y + 17.5f};
    // Seven 4-point segments run from x+6 to x+34; sin(0.9 i) shapes the wave's height along the
    // screen, and the hashed phase keeps consoles out of step.
    for (int32_t i = 1; i <= 7; ++i) {
        const float fi = static_cast<float>(i);
        const Vec2 next{x + 6.0f + 4.0f * fi,
                        y + 17.5f + 5.0f * std::sin(1.3f * fi + 5.0f * t + 6.0f * hashFraction(a, 2)) * std::sin(0.9f * fi)};
        drawLine(prev, next, 1.3f, trace);
        prev = next;
    }
    fillRect(x + 6.0f, y + 28.0f, 4.0f, 3.0f, 0xFF4D5AFFu);
    // This light blinks with a period of 1/1.7 s, at a hashed offset.
    fillRect(x + 12.0f, y + 28.0f, 4.0f, 3.0f, std::fmod(hashFraction(a, 9) + 1.7f * t, 1.0f) < 0.5f ? 0xFF2EB0FFu : 0xFF10405Au);
    fillRect(x + 18.0f, y + 28.0f, 15.0f, 3.0f, 0xFF5E524Au);
    drawLine(Vec2{x + 33.0f, y + 7.0f}, Vec2{x + 36.0f, y - 4.0f}, 1.5f, 0xFF9E928Au);
    // The antenna tip takes the first colour for 0.2 s of every 1.4 s, in step on all consoles.
    fillCircle(Vec2{x + 36.0f, y - 4.0f}, 1.8f, std::fmod(t, 1.4f) < 0.2f ? 0xFF3D4AFFu : 0xFF181A5Au);
    view.addGlow(Vec2{x + 20.0f, y + 17.0f}, 34.0f, withAlpha(0xFFC8FF5Cu, 0.12f * flicker));
    // The spark spot is added only for the consoles that can stutter.
    if (a % 3u == 0) view.addSparkSpot(Vec2{x + 20.0f, y + 16.0f});
}

void drawPlanter(const ArtView& view, float x, float y, uint32_t a) {
    fillRect(x + 3.0f, y + 6.0f, 34.0f, 30.0f, 0xFFB0A69Eu);
    fillRect(x + 3.0f, y + 30.0f, 34.0f, 6.0f, 0xFF72665Eu);
    fillRect(x + 6.0f, y + 9.0f, 28.0f, 20.0f, 0xFF363A1Bu);
    // Six plants on a 2 by 3 grid, 9 points apart across and 10 down; the leaves sway by up to 0.6
    // points, with the phase set by index, clock and hash.
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            const float px = x + 11.0f + 9.0f * static_cast<float>(j);
            const float py = y + 14.0f + 10.0f * static_cast<float>(i);
            const float w = 0.6f * std::sin(static_cast<float>(j + 3 * i) + 1.3f * view.clock + 6.0f * hashFraction(a, 3));
            fillCircle(Vec2{px, py}, 4.2f, 0xFF4E8F2Fu);
            fillCircle(Vec2{px + w - 1.5f, py - 1.0f}, 2.8f, 0xFF6BC246u);
            fillCircle(Vec2{px + w + 1.2f, py - 1.6f}, 1.4f, 0xFFA9EF9Bu);
        }
    }
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 3.0f, 0xFF402A3Au);
    fillRect(x + 6.0f, y + 5.0f, 28.0f, 1.5f, 0xFFD56AFFu);
    view.addGlow(Vec2{x + 20.0f, y + 18.0f}, 30.0f, withAlpha(0xFFC85CFFu, 0.16f));
}

}  // namespace

void AsteroidArt::drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) {
    const float x = tileX(prop.col);
    const float y = tileX(prop.row);
    // In a dark room the lamps throw a long shadow to the right.
    if (infoAt(prop.col, prop.row).zone == 2)
        fillQuad(Vec2{x + 34.0f, y + 8.0f}, Vec2{x + 42.0f, y + 14.0f}, Vec2{x + 42.0f, y + 44.0f}, Vec2{x + 34.0f, y + 38.0f},
                 withAlpha(kShadow, 0.55f));
    // The quad above is filled before the prop, so the prop covers it. Kind 1, and any kind not
    // listed, draws a planter.
    switch (prop.kind) {
    case 0:
        drawCrate(x, y, propHash);
        break;
    case 2:
        drawDesk(x, y, propHash);
        break;
    case 3:
        drawSuitLocker(x, y, propHash);
        break;
    case 4:
        drawConsole(view, x, y, propHash);
        break;
    default:
        drawPlanter(view, x, y, propHash);
        break;
    }
}

}  // namespace art
