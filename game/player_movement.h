#pragma once
// The records of one player's movement step, TileMap::movePlayer (declared with the map, defined in
// game/player_movement.cpp) and the dash tuning it takes. The online client predicts its own
// player with exactly these, without a World, so nothing here may reach beyond its arguments.
#include <cstdint>

#include "game/vecmath.h"

struct PowerupLevel;

// Players are circles of this radius.
inline constexpr float kPlayerRadius = 13.0f;

// The part of a player that TileMap::movePlayer reads and writes. An online client predicts with
// this group alone, so it must stay self-contained: nine 32-bit values.
struct MoveState {
    Vec2 position{};
    Vec2 dashDirection{};  // unit vector of the current dash
    float dashTime = 0.0f;
    float dashCooldown = 0.0f;
    uint8_t prevButtons = 0;
    Vec2 drift{};          // carried velocity on drift levels
};

// The level's movement rule at a position: the drift of the ice level and the breach's pull.
struct LevelRule {
    uint8_t drift = 0;
    Vec2 pull{};  // units per second
};

// Dash strength from LONG DASH: factor on the dash speed and seconds between dashes.
struct DashTuning {
    float reach = 1.0f;
    float recharge = 0.85f;
};

// An enemy body that a walking player is pushed out of.
struct ObstacleCircle {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
};

// Dash reach and recharge of a LONG DASH level.
DashTuning dashTuning(const PowerupLevel& longDash);
