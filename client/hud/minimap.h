#pragma once
// The minimap in the top-right corner: the rooms visited so far and the ones next to them, the
// corridors that lead there, reached save points, the other players, spills and the own player.
#include <cstdint>
#include <vector>

#include "client/hud/hud_common.h"
#include "session/session.h"

enum class MinimapRoom : uint8_t {
    Hidden = 0,
    Seen = 1,   // not visited, but next to a visited room: outlined
    Known = 2,  // visited: filled
};
// Per room of the map. A room is seen when the room it branches from was visited, or a visited
// room branches from it. Indices past the end of visitedRooms count as not visited.
std::vector<MinimapRoom> minimapRooms(const TileMap& map, const std::vector<uint8_t>& visitedRooms);

// Cells to screen: a cell (cx, cy) lies at (ox + cx k, oy + cy k), the map centred in the
// 250 s x 136 s area whose top-left corner is (W - 268 s, 18 s).
struct MinimapFrame {
    float ox = 0.0f;
    float oy = 0.0f;
    float k = 0.0f;

    Vec2 world(Vec2 p) const { return Vec2{ox + p.x / 40.0f * k, oy + p.y / 40.0f * k}; }
};
MinimapFrame layoutMinimap(const TileMap& map, const HudContext& c);

void drawMinimap(const HudContext& c, vxm::Session& session, const std::vector<uint8_t>& visitedRooms);
