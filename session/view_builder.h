#pragma once
// Building a player's view from the World. World::buildView itself is declared with the World and
// defined in session/world_build_view.cpp; this is the form that hands back a new view.
#include <cstdint>

#include "game/world.h"
#include "session/player_view.h"
#include "session/protocol.h"

namespace vxm {

PlayerView makePlayerView(const World& world, uint16_t playerId, float radius = kViewRadius);

// A value as a fraction of its maximum in 1/255 steps: 0 when either is 0 or less, otherwise at
// least 1, so that anything still standing never shows as empty.
uint8_t fraction255(float value, float maximum);

// The player's line of the roster; rtt is the round trip in ms (0 for bots and single play).
RosterEntry rosterEntry(const PlayerState& p, uint16_t rtt);

}  // namespace vxm
