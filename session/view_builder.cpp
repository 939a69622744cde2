/*
 * Small helpers that build a view through World::buildView, turn a player state into a roster
 * line, and turn values into 1/255 fractions for bars.
 */
#include "session/view_builder.h"

#include <algorithm>
#include <cmath>

namespace vxm {

uint8_t fraction255(float value, float maximum) {
    if (!(maximum > 0.0f) || !(value > 0.0f)) return 0;
    const float f = std::clamp(value / maximum, 0.0f, 1.0f);
    // A tiny positive value such as 0.1 of 1000 rounds to 0 and is raised to 1; 500 of 1000 gives
    // 128.
    return static_cast<uint8_t>(std::max(1.0f, std::round(f * 255.0f)));
}

RosterEntry rosterEntry(const PlayerState& p, uint16_t rtt) {
    RosterEntry e;
    e.id = p.id;
    e.name = p.name;
    e.colour = p.colour;
    e.score = static_cast<uint32_t>(p.score);
    e.kills = p.kills;
    e.deaths = p.deaths;
    e.rtt = rtt;
    e.role = p.role;
    return e;
}

PlayerView makePlayerView(const World& world, uint16_t playerId, float radius) {
    PlayerView view;
    world.buildView(playerId, view, radius);
    return view;
}

}  // namespace vxm
