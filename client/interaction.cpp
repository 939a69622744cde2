#include "client/interaction.h"

int32_t closetInReach(const vxm::Session& session) {
    const vxm::PlayerView& view = session.view();
    if (!view.own.alive) return -1;
    const TileMap& map = session.map();
    const size_t count = map.closets.size() < 32 ? map.closets.size() : 32;
    for (size_t i = 0; i < count; ++i) {
        if (view.closets & (1u << i)) continue;
        const Vec2 at{map.closets[i].x, map.closets[i].y};
        if (squaredDistance(at, view.own.movement.position) <= 62.0f * 62.0f) return static_cast<int32_t>(i);
    }
    return -1;
}

bool nearTerminal(const vxm::Session& session) {
    const vxm::PlayerView& view = session.view();
    const TileMap& map = session.map();
    return map.hasTerminal && view.own.alive &&
           squaredDistance(map.terminalPos, view.own.movement.position) <= 110.0f * 110.0f;
}
