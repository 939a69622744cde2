/*
 * Draws the level map in the top-right HUD panel. layoutMinimap fits the map's cells into a 250 by
 * 136 point area. minimapRooms marks each room hidden, seen or known from the visited bytes.
 * drawMinimap paints, in order, corridors and rooms, reached save points, the other players, the
 * spills, and finally the local player's pulsing dot on top. Room i is paired with corridor i - 1,
 * so room 0 draws none.
 */
#include "client/hud/minimap.h"

#include <algorithm>
#include <cmath>

#include "game/tilemap.h"

namespace {

bool visited(const std::vector<uint8_t>& visitedRooms, int32_t room) {
    // A negative room, or one past the end of visitedRooms, reads as not visited; that is how a
    // parent of -1 is handled.
    return room >= 0 && static_cast<size_t>(room) < visitedRooms.size() && visitedRooms[static_cast<size_t>(room)] != 0;
}

Color roomColour(uint8_t kind) {
    switch (kind) {
    case RoomStart: return 0xffa8bf4d;
    case RoomSide: return 0xff4db2d9;
    case RoomSecret: return 0xffff6cb5;
    case RoomLast: return 0xff4b43e0;
    default: return 0xff8c6b5a;
    }
}

// A rectangle of cells on the map, at least a point wide and high.
Rect cellRect(const MinimapFrame& f, int32_t x, int32_t y, int32_t w, int32_t h) {
    return Rect{f.ox + static_cast<float>(x) * f.k, f.oy + static_cast<float>(y) * f.k,
                std::max(static_cast<float>(w) * f.k, 1.0f), std::max(static_cast<float>(h) * f.k, 1.0f)};
}

}  // namespace

std::vector<MinimapRoom> minimapRooms(const TileMap& map, const std::vector<uint8_t>& visitedRooms) {
    const size_t n = map.rooms.size();
    // Visited rooms become known. The parent of a visited room, if it is itself unvisited, becomes
    // seen here.
    std::vector<MinimapRoom> out(n, MinimapRoom::Hidden);
    for (size_t i = 0; i < n; ++i) {
        if (visited(visitedRooms, static_cast<int32_t>(i))) {
            out[i] = MinimapRoom::Known;
            const int32_t parent = map.rooms[i].parent;
            if (parent >= 0 && static_cast<size_t>(parent) < n && !visited(visitedRooms, parent))
                out[static_cast<size_t>(parent)] = MinimapRoom::Seen;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // The second pass also marks unvisited children of visited rooms as seen.
        if (out[i] == MinimapRoom::Hidden && visited(visitedRooms, map.rooms[i].parent)) out[i] = MinimapRoom::Seen;
    }
    return out;
}

MinimapFrame layoutMinimap(const TileMap& map, const HudContext& c) {
    const float s = c.s;
    MinimapFrame f;
    // Clamping to 1 keeps an empty map from dividing by zero.
    const float width = static_cast<float>(std::max(map.width, 1));
    const float height = static_cast<float>(std::max(map.height, 1));
    // The smaller scale makes both sides fit. A 100 by 40 map at s = 1 gives min(3.4, 2.5) = 2.5,
    // so ox = W - 268 and oy = 18 + (136 - 100) / 2 = 36.
    f.k = std::min(136.0f * s / height, 250.0f * s / width);
    f.ox = c.W - 268.0f * s + (250.0f * s - width * f.k) / 2.0f;
    f.oy = 18.0f * s + (136.0f * s - height * f.k) / 2.0f;
    return f;
}

void drawMinimap(const HudContext& c, vxm::Session& session, const std::vector<uint8_t>& visitedRooms) {
    const float s = c.s;
    const TileMap& map = session.map();
    const vxm::PlayerView& view = session.view();
    // The panel frames the 250 by 136 area with 6-point margins (274 - 268, 18 - 12).
    const Rect panel{c.W - 274.0f * s, 12.0f * s, 262.0f * s, 148.0f * s};
    fillRect(panel, 0xc8170f0b);
    strokeRect(panel, 1.0f, 0xff44332a);
    const MinimapFrame f = layoutMinimap(map, c);

    const std::vector<MinimapRoom> states = minimapRooms(map, visitedRooms);
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        if (states[i] == MinimapRoom::Hidden) continue;
        const Room& room = map.rooms[i];
        // The corridor is drawn first, so the room's fill covers the end where they meet.
        if (i >= 1 && i - 1 < map.corridors.size()) {
            const Corridor& k = map.corridors[i - 1];
            fillRect(cellRect(f, k.x, k.y, k.w, k.h), 0xff5c463a);
        }
        const Color q = roomColour(room.kind);
        const Rect r = cellRect(f, room.x, room.y, room.w, room.h);
        const bool known = states[i] == MinimapRoom::Known;
        // Known rooms are filled and seen rooms only outlined. Dark rooms get a black overlay, and
        // unvisited secret and last rooms are marked with an X.
        if (known)
            fillRect(r, withAlpha(q, 0.75f));
        else
            strokeRect(r, 1.0f, withAlpha(q, 0.8f));
        if (room.dark) fillRect(r, withAlpha(kBlack, known ? 0.55f : 0.35f));
        if (!known && (room.kind == RoomSecret || room.kind == RoomLast)) {
            const Vec2 centre{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
            const float d = 3.0f * s;
            drawLine({centre.x - d, centre.y - d}, {centre.x + d, centre.y + d}, 1.5f * s, q);
            drawLine({centre.x - d, centre.y + d}, {centre.x + d, centre.y - d}, 1.5f * s, q);
        }
    }

    for (size_t i = 0; i < map.savePoints.size(); ++i) {
        const MapPoint& p = map.savePoints[i];
        if (!visited(visitedRooms, p.room)) continue;
        // Only save points in visited rooms are drawn. Those whose index is at most view.savePoint
        // get the lit colour.
        fillCircle(f.world(Vec2{p.x, p.y}), 2.2f * s, i <= view.savePoint ? 0xffd2ff4d : 0xff2e221b);
    }

    for (const vxm::ViewPlayer& p : view.players) {
        if (p.id == view.playerId) continue;
        const Vec2 at = f.world(p.position);
        const Color colour = roleColor(p.role);
        // The marker shape follows role % 3: 1 a square, 2 a plus, otherwise a dot.
        if (p.role % 3 == 1) {
            fillRect(at.x - 3.0f * s, at.y - 3.0f * s, 6.0f * s, 6.0f * s, colour);
        } else if (p.role % 3 == 2) {
            fillRect(at.x - 3.5f * s, at.y - 1.2f * s, 7.0f * s, 2.4f * s, colour);
            fillRect(at.x - 1.2f * s, at.y - 3.5f * s, 2.4f * s, 7.0f * s, colour);
        } else {
            fillCircle(at, 2.6f * s, colour);
        }
    }

    for (const vxm::ViewSpill& spill : view.spills) {
        // Spills naming a room outside the map are skipped. The fill's alpha pulses between 0.15
        // and 0.75.
        if (spill.room >= map.rooms.size()) continue;
        const Room& room = map.rooms[spill.room];
        fillRect(cellRect(f, room.x, room.y, room.w, room.h),
                 withAlpha(spill.kind == 1 ? 0xff3d7aff : 0xff4ae07b, 0.45f + 0.3f * std::sin(9.0f * c.t)));
    }

    // The radius pulses between 2 and 4 points, times s.
    fillCircle(f.world(view.own.movement.position), (3.0f + std::sin(6.0f * c.t)) * s, kWhite);
}
