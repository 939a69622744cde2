#pragma once
// The role circle a tank or healer carries on the ground (the reach of its class ability) and the
// ability's own effect while it runs, drawn under the figures; and the small role badge above
// players.
#include <cstdint>

#include "game/vecmath.h"
#include "session/player_view.h"

struct WorldView;

// Radius of the tank's guard and the healer's reach, and the factor of the "REACH" buff.
inline constexpr float kRoleCircleRadius = 190.0f;
inline constexpr float kReachFactor = 1.6f;

// Nothing for a player that is not alive. The healer's beam joins it to the player it mends only
// while that player is in the view.
void drawPlayerAura(WorldView& view, const vxm::ViewPlayer& player, const vxm::PlayerView& playerView);
// Role taken modulo 3.
void drawRoleBadge(Vec2 position, int32_t role, float alpha);
