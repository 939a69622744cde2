/*
 * Works out what the interaction key can reach by comparing squared distances from the own
 * player's position with squared radii, so no square root is needed.
 */
#include "client/interaction.h"

int32_t nearestCloset(const vxm::Session& session) {
    const vxm::PlayerView& view = session.view();
    if (!view.own.alive) return -1;
    const TileMap& map = session.map();
    const size_t count = map.closets.size() < 32 ? map.closets.size() : 32;
    int32_t best = -1;
    float bestD2 = 62.0f * 62.0f;
    for (size_t i = 0; i < count; ++i) {
        // A set bit marks closet i as no longer open to this player; capping count at 32 keeps the
        // shift amount below 32.
        if (view.closets & (1u << i)) continue;
        const float d2 = squaredDistance(Vec2{map.closets[i].x, map.closets[i].y}, view.own.movement.position);
        if (d2 < bestD2) {
            best = static_cast<int32_t>(i);
            bestD2 = d2;
        }
    }
    return best;
}

bool isNearTerminal(const vxm::Session& session) {
    const vxm::PlayerView& view = session.view();
    const TileMap& map = session.map();
    return map.hasTerminal && view.own.alive &&
           squaredDistance(map.terminalPos, view.own.movement.position) < 110.0f * 110.0f;
}
