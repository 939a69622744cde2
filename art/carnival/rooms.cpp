// What the carnival draws over the level besides its props: a marking on the floor of each room
// by its kind, strings of bulbs along the top walls of the rooms, light strings hanging in the
// upper corners of the large bright rooms, and the large balloon that crosses the view.
#include <algorithm>

#include "art/carnival/carnival_internal.h"
#include "render/font.h"

namespace art {

using namespace carnival;

namespace {

// The room's centre lies within its larger side of the view, as the world frame culls rooms.
bool roomNearView(const VisibleArea& a, const Room& r) {
    const Vec2 c = roomCentre(r);
    // m is the room's larger side in world units. For example, a 6 by 4 room gives m = 240, so its
    // centre may lie up to 240 units outside the area and still pass.
    const float m = static_cast<float>(std::max(r.w, r.h)) * 40.0f;
    return a.x0 - m < c.x && c.x < a.x1 + m && a.y0 - m < c.y && c.y < a.y1 + m;
}

void drawAdmitOneTicket(Vec2 c) {
    // The ticket is 220 by 84 and centred on c. A dark disc at each short end cuts a notch into
    // it.
    fillRect(c.x - 110.0f, c.y - 42.0f, 220.0f, 84.0f, withAlpha(0xff5848d8u, 0.16f));
    strokeRect(Rect{c.x - 102.0f, c.y - 34.0f, 204.0f, 68.0f}, 2.0f, withAlpha(kStringColour, 0.16f));
    fillCircle(Vec2{c.x - 110.0f, c.y}, 12.0f, withAlpha(0xff14060bu, 0.25f));
    fillCircle(Vec2{c.x + 110.0f, c.y}, 12.0f, withAlpha(0xff14060bu, 0.25f));
    drawTextCentered("ADMIT ONE", c.x, c.y - 9.0f, 18.0f, withAlpha(kStringColour, 0.22f));
}

void drawSecretSigil(Vec2 c, float g, float time) {
    // The alpha pulses between 0.11 and 0.23.
    const Color l = withAlpha(0xffff6cb5u, 0.17f + 0.06f * std::sin(2.0f * time));
    // The outer hexagon turns at 0.1 per time unit and the inner one at -0.16. The six spokes,
    // from 0.3g to g, turn with the outer hexagon.
    strokePolygon(c, 6, g, 0.1f * time, 3.0f, l);
    strokePolygon(c, 6, 0.6f * g, -0.16f * time, 2.0f, l);
    for (int32_t i = 0; i < 6; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 6.0f + 0.1f * time;
        const Vec2 d{std::cos(a), std::sin(a)};
        drawLine(along(c, d, 0.3f * g), along(c, d, g), 1.5f, l);
    }
    strokePolygon(c, 4, 0.3f * g, 0.25f * time, 2.0f, l);
}

void drawCircusRing(Vec2 c, float g) {
    fillCircle(c, g - 14.0f, withAlpha(0xff609ac8u, 0.05f));
    // There are 32 arcs of 11.25 degrees each, which covers the full 360. Each arc ends 1.5
    // degrees early to leave a gap, and the colours alternate in a band from g - 12 to g.
    for (int32_t o = 0; o < 32; ++o) {
        const float start = 11.25f * static_cast<float>(o);
        fillArc(c, g - 12.0f, g, start, 11.25f * static_cast<float>(o + 1) - 1.5f,
                withAlpha((o & 1) ? kStringColour : 0xff3f30c0u, 0.34f));
    }
    strokeCircle(c, g + 3.0f, 2.0f, withAlpha(0xff40a0c9u, 0.22f));
    strokeCircle(c, g - 17.0f, 1.5f, withAlpha(0xff40a0c9u, 0.16f));
    fillStar(c, 46.0f, -kPi / 2.0f, withAlpha(0xff3f30c0u, 0.14f));
}

}  // namespace

namespace carnival {

float roomMarkRadius(const Room& room) {
    // The radius is 0.42 of the smaller side in world units, capped at 260. For example, a 10 by 8
    // room gives 0.42 × 40 × 8 = 134.4. The cap applies once the smaller side reaches 16 cells.
    return std::min(260.0f, 0.42f * 40.0f * static_cast<float>(std::min(room.w, room.h)));
}

float sideRoomStarRadius(const Room& room) { return std::min(90.0f, roomMarkRadius(room)); }

// Rooms narrower than 4 get no bulb strings. Wider rooms get w / 3 segments, for example 1 for w =
// 4 and 3 for w = 10.
int32_t topWallSegmentCount(const Room& room) { return room.w >= 4 ? std::max(1, room.w / 3) : 0; }

bool topWallSegmentHung(const TileMap& map, const Room& room, int32_t segment) {
    const int32_t n = topWallSegmentCount(room);
    // Out-of-range segments count as not hung.
    if (segment < 0 || segment >= n) return false;
    // Segments split the room's width evenly. For example, w = 10 and n = 3 give 133.33, so
    // segment 1 spans 133.33 to 266.67 from the room's left edge.
    const float length = 40.0f * static_cast<float>(room.w) / static_cast<float>(n);
    const float x0 = 40.0f * static_cast<float>(room.x) + static_cast<float>(segment) * length;
    const float x1 = x0 + length;
    // Both ends of the segment are checked one unit inside, on the row above the room. A string is
    // hung only if both of those tiles are walls.
    return map.tileAt(floorCell(x0 + 1.0f), room.y - 1) == TileWall && map.tileAt(floorCell(x1 - 1.0f), room.y - 1) == TileWall;
}

bool hasCornerStrings(const Room& room, int32_t roomIndex, uint32_t seed) {
    // Only rooms with dark == 0 that are at least 6 by 5 qualify. The hash must then give 3 to 9
    // out of 0 to 9.
    return room.dark == 0 && room.w >= 6 && room.h >= 5 && cellHash(roomIndex, 7, seed) % 10u >= 3u;
}

}  // namespace carnival

void CarnivalArt::drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
    (void)roomIndex;
    const Vec2 c = roomCentre(room);
    const float g = roomMarkRadius(room);
    // Each marking is centred on the room. Secret rooms and the last room use the mark radius g,
    // and other room kinds get no marking.
    switch (room.kind) {
    case RoomStart:
        drawAdmitOneTicket(c);
        break;
    case RoomSide:
        fillStar(c, sideRoomStarRadius(room), -kPi / 2.0f, withAlpha(0xff50c0e8u, 0.12f));
        break;
    case RoomSecret:
        drawSecretSigil(c, g, view.clock);
        break;
    case RoomLast:
        drawCircusRing(c, g);
        break;
    default:
        break;
    }
}

void CarnivalArt::drawOverTiles(const ArtView& view) {
    const TileMap& map = *view.map;
    const float time = view.clock;
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const Room& room = map.rooms[i];
        const int32_t n = topWallSegmentCount(room);
        // Rooms without segments, or away from the view, skip all their work before any tile
        // lookups.
        if (n == 0 || !roomNearView(view.area, room)) continue;
        const float length = 40.0f * static_cast<float>(room.w) / static_cast<float>(n);
        // On the wall row above the room.
        const float y0 = 40.0f * static_cast<float>(room.y) - 21.0f;
        for (int32_t s = 0; s < n; ++s) {
            if (!topWallSegmentHung(map, room, s)) continue;
            const float x0 = 40.0f * static_cast<float>(room.x) + static_cast<float>(s) * length;
            const float x1 = x0 + length;
            // The curve's control point sits 14 units below the segment's middle, so the string
            // sags between the two wall points.
            const Vec2 a{x0, y0}, b{x1, y0}, sag{(x0 + x1) / 2.0f, y0 + 14.0f};
            drawCurve(a, sag, b, 6, 1.2f, 0xff16121au);
            for (int32_t k = 0; k < 4; ++k) {
                // Four bulbs sit at t = 0.125, 0.375, 0.625 and 0.875, hanging 2 units below the
                // curve.
                const Vec2 p = add(curvePoint(a, sag, b, (static_cast<float>(k) + 0.5f) / 4.0f), Vec2{0.0f, 2.0f});
                // o combines bulb, segment and room, and drives the colour, the dead-bulb test and
                // the flicker phase.
                const int32_t o = k + 4 * s + 31 * static_cast<int32_t>(i);
                const Color colour = bulbPalette(o);
                fillCircle(p, 2.6f, 0xff16121au);
                // When the hash of o is a multiple of 13, the bulb stays dark. The continue skips
                // its lit fill and its glow.
                if (cellHash(o, 3, map.seed) % 13u == 0) {
                    fillCircle(p, 2.0f, 0xff30303au);
                    continue;
                }
                // v ranges from 0.6 to 1.0 and dims both the bulb and its glow.
                const float v = 0.8f + 0.2f * std::sin(1.7f * static_cast<float>(o) + 3.0f * time);
                fillCircle(p, 2.0f, scaleColor(colour, v));
                view.addGlow(Vec2{p.x, p.y + 4.0f}, 16.0f, withAlpha(colour, 0.2f * v));
            }
        }
    }
}

void CarnivalArt::drawOverlay(const ArtView& view) {
    const TileMap& map = *view.map;
    const float time = view.clock;
    // The corner strings are drawn additively. The blend mode is reset before the crossing
    // balloon, so the balloon is not added.
    setBlendMode(BlendMode::Additive);
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const Room& room = map.rooms[i];
        const int32_t index = static_cast<int32_t>(i);
        if (!hasCornerStrings(room, index, map.seed) || !roomNearView(view.area, room)) continue;
        for (int32_t j = 0; j < 2; ++j) {
            // j = 0 hangs at the left wall with s = 1. j = 1 hangs at the right wall (room.x +
            // room.w) with s = -1, which mirrors every offset.
            const float s = j == 0 ? 1.0f : -1.0f;
            const float wall = 40.0f * static_cast<float>(j == 0 ? room.x : room.x + room.w);
            // The string starts 96 units in from the wall and 12 above the room's top, and ends 4
            // units past the wall line, 84 below the top. The control point pulls it 10 inward and
            // 18 down from the midpoint.
            const Vec2 p0{wall + 96.0f * s, 40.0f * static_cast<float>(room.y) - 12.0f};
            const Vec2 p2{wall - 4.0f * s, 40.0f * static_cast<float>(room.y) + 84.0f};
            const Vec2 c{(p0.x + p2.x) / 2.0f + 10.0f * s, (p0.y + p2.y) / 2.0f + 18.0f};
            drawCurve(p0, c, p2, 6, 1.0f, withAlpha(0xff705a6au, 0.25f));
            for (int32_t b = 0; b < 5; ++b) {
                const Vec2 p = add(curvePoint(p0, c, p2, (static_cast<float>(b) + 0.5f) / 5.0f), Vec2{0.0f, 2.0f});
                const int32_t n = 17 * index + 5 * j + b;
                // q ranges from 0.5 to 1.0, and n offsets each bulb's phase by 2.1.
                const float q = 0.75f + 0.25f * std::sin(2.1f * static_cast<float>(n) + 2.5f * time);
                const Color colour = bulbPalette(n);
                drawGlow(p, 10.0f, withAlpha(colour, 0.3f * q));
                fillCircle(p, 1.8f, withAlpha(colour, 0.85f * q));
            }
        }
    }
    resetBlendMode();
    drawCrossingBalloon();
}

}  // namespace art
