// What the lab draws for a whole room: pools of ceiling light, the department emblem in the start
// room, the containment ring of the last room, the conduits of the secret room, caution tape in
// some main-path rooms, and the floor cable from each piece of equipment to its junction box.
#include <algorithm>
#include <cmath>

#include "art/lab/lab_art_class.h"
#include "render/font.h"

namespace art {

namespace {

// Yellow of the containment band and its lettering, and of the even caution-tape pieces.
constexpr Color kHazardYellow = 0xff2ab4d9u;
// Pink of the secret room's lamps, conduits, pulses and hexagons.
constexpr Color kSecretPink = 0xffff6cb5u;

}  // namespace

// Queues the lamps first, then at most one feature chosen by kind, then a cable for each equipment
// item whose room equals roomIndex; other kinds get only lamps and cables.
void LabArt::drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
    drawRoomLights(view, room);
    switch (room.kind) {
    case RoomStart:
        drawDeptSign(room);
        break;
    case RoomSecret:
        drawSecretConduits(view, room);
        break;
    case RoomLast:
        drawContainmentRing(view, room);
        break;
    case RoomMain: {
        // Hashed only from the room index and the map seed, so the choice holds between frames; t
        // % 5 < 2 passes two residues of five, and bit 3 of the same t later picks the tape's
        // corner.
        const uint32_t t = hashFinalize32(hash3(roomIndex, 31, static_cast<int32_t>(view.map->seed ^ 0x7a9eu)));
        if (t % 5u < 2u) drawCautionTape(room, t);
        break;
    }
    default:
        break;
    }
    for (const EquipmentItem& item : equipment)
        if (item.room == roomIndex) drawEquipmentCable(view, room, item);
}

void LabArt::drawRoomLights(const ArtView& view, const Room& room) {
    if (room.dark) return;  // only the players' headlamps light a dark room
    const VisibleArea& a = view.area;
    const int32_t seed = static_cast<int32_t>(view.map->seed ^ 0x11u);
    // One lamp every 5 cells, 2 cells in from the walls.
    for (int32_t r = room.y + 2; r < room.y + room.h - 1; r += 5) {
        // Stopping one short of the far wall keeps lamps off it: room.x 10 and w 12 give a bound
        // of 21, so lamps sit at columns 12 and 17.
        for (int32_t c = room.x + 2; c < room.x + room.w - 1; c += 5) {
            const Vec2 p = cellCentre(c, r);
            // Lamps centred more than 120 units outside the visible area are skipped before any
            // hashing.
            if (!(a.x0 - 120.0f < p.x && p.x < a.x1 + 120.0f && a.y0 - 120.0f < p.y && p.y < a.y1 + 120.0f)) continue;
            const uint32_t u = hash3(c, r, seed);
            if (room.kind == RoomSecret) {
                view.addGlow(p, 130.0f, withAlpha(kSecretPink, 0.07f));
            } else if (room.kind == RoomLast) {
                // The alpha swings between 0.01 and 0.06 with the clock.
                view.addGlow(p, 130.0f, withAlpha(0xff4a5affu, 0.025f * std::sin(2.2f * view.clock) + 0.035f));
            } else {
                // A second mix of u picks the dead lamps (one residue of seven) and the flickering
                // ones (low two bits zero).
                const uint32_t v = hashFinalize32(u);
                if (v % 7u == 3u) continue;  // a dead lamp
                const float bright = (v & 3u) == 0 ? lampFlicker(view.clock, v) : 1.0f;
                view.addGlow(p, 120.0f, withAlpha(0xffeeffd8u, 0.05f * bright));
            }
        }
    }
}

void LabArt::drawDeptSign(const Room& room) {
    const Vec2 c = roomCentre(room);
    const Color paint = withAlpha(0xffd0e09fu, 0.09f);
    // Three orbits of 72 x 24 units turned by 60 degrees each, around a nucleus.
    for (int32_t i = 0; i < 3; ++i) {
        const float q = static_cast<float>(i) * kPi / 3.0f;
        const float cq = std::cos(q);
        const float sq = std::sin(q);
        Vec2 previous{};
        // 29 points make 28 segments; point 28 meets point 0, closing the ellipse, and previous is
        // never drawn from at j = 0.
        for (int32_t j = 0; j <= 28; ++j) {
            const float p = static_cast<float>(j) * kTwoPi / 28.0f;
            const float ex = 72.0f * std::cos(p);
            const float ey = 24.0f * std::sin(p);
            const Vec2 point{c.x + ex * cq - ey * sq, c.y + ex * sq + ey * cq};
            if (j > 0) drawLine(previous, point, 4.0f, paint);
            previous = point;
        }
    }
    fillCircle(c, 11.0f, paint);
    drawTextCentered("DEPT. OF PHYSICS", c.x, c.y + 90.0f, 14.0f, paint);
}

float LabArt::containmentRadius(const Room& room) {
    // Half the shorter side less 50, held to 110..230: a 400-unit side gives 150, while a 200-unit
    // side gives 50, raised to 110.
    return std::clamp(static_cast<float>(std::min(room.w, room.h)) * kTileSizeF * 0.5f - 50.0f, 110.0f, 230.0f);
}

void LabArt::drawContainmentRing(const ArtView& view, const Room& room) {
    const Vec2 c = roomCentre(room);
    const float r = containmentRadius(room);
    const float time = view.clock;

    strokeCircle(c, r, 14.0f, withAlpha(kHazardYellow, 0.26f));
    // One dash per 18 units of circumference: r = 150 gives 942.5 / 18, truncated to 52.
    const int32_t dashes = truncToInt(r * kTwoPi / 18.0f);
    const Color dash = withAlpha(0xff0f1415u, 0.32f);
    for (int32_t i = 0; i < dashes; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(dashes);
        const float b = a + 0.45f * kTwoPi / static_cast<float>(dashes);
        const auto on = [&](float radius, float angle) { return Vec2{c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)}; };
        // Each dash fills 45% of its angular slot across the 14-unit band, its outer edge turned
        // 0.035 rad further so the dash slants.
        fillQuad(on(r - 7.0f, a), on(r - 7.0f, b), on(r + 7.0f, b + 0.035f), on(r + 7.0f, a + 0.035f), dash);
    }
    strokeCircle(c, r - 22.0f, 2.5f, withAlpha(0xff2e40d8u, 0.26f));
    strokeCircle(c, r + 19.0f, 1.5f, withAlpha(0xff2e40d8u, 0.18f));

    const Color text = withAlpha(kHazardYellow, 0.2f);
    drawTextCentered("CONTAINMENT", c.x, c.y - r + 32.0f, 14.0f, text);
    drawTextCentered("DO NOT ENTER", c.x, c.y + r - 46.0f, 14.0f, text);

    const int32_t seed = static_cast<int32_t>(view.map->seed);
    for (int32_t k = 0; k < 3; ++k) {
        // Three dark blots at angles hashed from k, room.x and the seed, so they stay fixed
        // between frames.
        const float g = low16Unit(hash3(k, room.x, seed)) * kTwoPi;
        const Vec2 b{c.x + r * std::cos(g), c.y + r * std::sin(g)};
        fillCircle(b, 22.0f, withAlpha(kBlack, 0.22f));
        fillCircle(Vec2{b.x + 6.0f, b.y - 4.0f}, 13.0f, withAlpha(kBlack, 0.2f));
    }
    // Eight beacons whose lamps chase around the ring.
    for (int32_t i = 0; i < 8; ++i) {
        const float e = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
        const Vec2 p{c.x + (r + 32.0f) * std::cos(e), c.y + (r + 32.0f) * std::sin(e)};
        fillCircle(p, 6.0f, 0xff282a26u);
        fillCircle(p, 4.5f, 0xff494d47u);
        // Each lamp is lit for half of a 1/1.5-unit cycle; neighbours are an eighth of a cycle
        // apart, so a run of four lit lamps steps round the ring.
        if (std::fmod(0.125f * static_cast<float>(i) + 1.5f * time, 1.0f) < 0.5f) {
            fillCircle(p, 2.0f, 0xff3a4affu);
            view.addGlow(p, 16.0f, withAlpha(0xff3a4affu, 0.3f));
        } else {
            fillCircle(p, 2.0f, 0xff141a5au);
        }
    }
}

void LabArt::drawSecretConduits(const ArtView& view, const Room& room) {
    const Vec2 c = roomCentre(room);
    const float time = view.clock;
    // A third in from each side: w = 9 gives tx = 3, so the anchors sit at columns room.x + 3 and
    // room.x + 5.
    const int32_t tx = room.w / 3;
    const int32_t ty = room.h / 3;
    const Vec2 anchors[4] = {
        cellCentre(room.x + tx, room.y + ty),
        cellCentre(room.x + room.w - 1 - tx, room.y + ty),
        cellCentre(room.x + tx, room.y + room.h - 1 - ty),
        cellCentre(room.x + room.w - 1 - tx, room.y + room.h - 1 - ty),
    };
    for (int32_t i = 0; i < 4; ++i) {
        const Vec2 a = anchors[i];
        drawLine(a, c, 6.0f, 0xff22151au);
        drawLine(a, c, 1.5f, withAlpha(kSecretPink, 0.35f));
        // k runs from the anchor (0) to the centre (1) and wraps every 1/0.45 ≈ 2.2 clock units,
        // with the four pulses a quarter trip apart.
        const float k = std::fmod(0.25f * static_cast<float>(i) + 0.45f * time, 1.0f);
        const Vec2 pulse{a.x + (c.x - a.x) * k, a.y + (c.y - a.y) * k};
        fillCircle(pulse, 2.5f, withAlpha(0xffffc0e0u, 0.85f));
        view.addGlow(pulse, 20.0f, withAlpha(kSecretPink, 0.3f));
    }
    const float v = 0.5f * std::sin(2.0f * time) + 0.5f;
    // With v in 0..1, this 200-unit hexagon's alpha stays within 0.1..0.14 as it turns 0.1 rad per
    // clock unit.
    strokePolygon(c, 6, 200.0f, 0.1f * time, 2.0f, withAlpha(kSecretPink, 0.04f * v + 0.1f));
    fillPolygon(c, 6, 30.0f, 0.0f, 0xff28181eu);
    strokePolygon(c, 6, 30.0f, 0.0f, 2.5f, withAlpha(kSecretPink, 0.55f));
    fillCircle(c, 9.0f, withAlpha(kSecretPink, 0.2f * v + 0.3f));
    view.addGlow(c, 70.0f, withAlpha(kSecretPink, 0.25f));
}

void LabArt::drawCautionTape(const Room& room, uint32_t t) {
    // The tape crosses a bottom corner diagonally, each end 96 units along one wall and 3 off the
    // other; bit 3 of t picks the right or left corner, and inward points back into the room.
    const float bottom = static_cast<float>(room.y + room.h) * kTileSizeF;
    const bool rightCorner = (t & 8u) != 0;
    const float side = rightCorner ? static_cast<float>(room.x + room.w) * kTileSizeF : static_cast<float>(room.x) * kTileSizeF;
    const float inward = rightCorner ? -1.0f : 1.0f;
    const Vec2 p0{side + 96.0f * inward, bottom - 3.0f};
    const Vec2 p1{side + 3.0f * inward, bottom - 96.0f};
    const Vec2 span = sub(p1, p0);
    // The ends are 93 units apart on each axis, so length is about 131.5 and never zero.
    const float length = std::sqrt(span.x * span.x + span.y * span.y);
    const Vec2 d = mul(span, 1.0f / length);
    const Vec2 n{-d.y, d.x};
    const float angle = std::atan2(d.y, d.x);
    // Torn in the middle: no pieces between 42 and 58 % of the way.
    for (int32_t r = 0; 8.0f * static_cast<float>(r) < length; ++r) {
        const float along = 8.0f * static_cast<float>(r);
        const float f = along / length;
        if (0.42f < f && f < 0.58f) continue;
        // Pieces every 8 units alternate colour and wobble by 0.1 rad, with a bow of 7 sin(pi f)
        // that peaks at mid-length; at length 131.5, pieces 0..16 fit and 7, 8 and 9 fall in the
        // tear, leaving 14.
        fillRotatedRect(frame(p0, d, along + 4.0f, n, 7.0f * std::sin(kPi * f)), 8.0f, 5.0f, angle + 0.1f * std::sin(9.0f * f),
                        withAlpha((r & 1) ? 0xff0f1415u : kHazardYellow, 0.5f));
    }
}

Vec2 LabArt::cableEnd(const Room& room, const EquipmentItem& item) {
    // drawEquipmentCable repeats this bit-3 side test for its start point, so the two must change
    // together.
    const uint32_t a = item.hash;
    const bool fromLeft = (a & 8u) != 0;
    const float sx = fromLeft ? item.x0 + 8.0f : item.x1 - 8.0f;
    // The reach is 50 units plus a hashed amount scaled by 50, pointing outward from the chosen
    // foot.
    const float reach = (byteUnit(a, 9) * 50.0f + 50.0f) * (fromLeft ? -1.0f : 1.0f);
    const float lo = static_cast<float>(room.x) * kTileSizeF + 14.0f;
    const float hi = static_cast<float>(room.x + room.w) * kTileSizeF - 14.0f;
    // x stays 14 units inside the side walls; y drops below item.y by 26 units plus a hashed
    // amount scaled by 30.
    return Vec2{std::max(lo, std::min(sx + reach, hi)), item.y + 26.0f + byteUnit(a, 13) * 30.0f};
}

void LabArt::drawEquipmentCable(const ArtView& view, const Room& room, const EquipmentItem& item) {
    const uint32_t a = item.hash;
    const float sx = (a & 8u) ? item.x0 + 8.0f : item.x1 - 8.0f;
    const float sy = item.y + 4.0f;
    const Vec2 end = cableEnd(room, item);
    const float sway = byteUnit(a, 1) * 6.0f;
    // Sagging toward the floor (a quadratic curve through ey + 12) with a little wave along it.
    const auto at = [&](float s) {
        const float t = 1.0f - s;
        return Vec2{(1.0f - s * s) * sx + s * s * end.x,
                    t * t * sy + 2.0f * t * s * (end.y + 12.0f) + s * s * end.y + 2.0f * std::sin(sway + 9.0f * s)};
    };
    // The cable leaves the equipment's foot itself; the wave only bends it along the way.
    Vec2 previous{sx, sy};
    // Ten segments, each laying a shadow offset by (1, 1.5) before the cable covers it.
    for (int32_t i = 1; i <= 10; ++i) {
        const Vec2 point = at(static_cast<float>(i) / 10.0f);
        drawLine(Vec2{previous.x + 1.0f, previous.y + 1.5f}, Vec2{point.x + 1.0f, point.y + 1.5f}, 3.0f, withAlpha(kBlack, 0.25f));
        drawLine(previous, point, 3.0f, 0xff181916u);
        previous = point;
    }
    fillRect(end.x - 5.0f, end.y - 4.0f, 10.0f, 8.0f, 0xff2c2f2au);
    fillRect(end.x - 4.0f, end.y - 3.0f, 8.0f, 2.0f, 0xff4d524au);
    // One item in three, by hash, also sparks at its box.
    if (a % 3u == 0) view.addSparkSpot(end);
}

}  // namespace art
