#pragma once
// Level hazards as records: the six kinds, one running hazard, which kinds a level has, and the
// level's movement rule (drift and a breach's pull). Views carry the hazards whole, and the online
// client works out the movement rule from them to predict its own player; the World's hazard
// schedule and rules are its members, defined with these in game/hazards.cpp.
#include <cstdint>
#include <vector>

#include "game/player_movement.h"
#include "game/tilemap.h"
#include "game/vecmath.h"

// Hazard kinds; kNoHazard marks a schedule slot without one.
inline constexpr uint8_t kRaid = 0;
inline constexpr uint8_t kMeteor = 1;
inline constexpr uint8_t kPortal = 2;
inline constexpr uint8_t kFlare = 3;
inline constexpr uint8_t kBreach = 4;
inline constexpr uint8_t kWheel = 5;
inline constexpr uint8_t kNoHazard = 6;

struct Hazard {
    uint16_t id = 0;
    uint8_t kind = 0;   // kRaid .. kWheel
    uint8_t phase = 0;  // 0 warning, 1 active
    uint8_t prize = 0;
    int16_t room = -1;
    Vec2 position{};
    float angle = 0.0f;
    float timeLeft = 0.0f;
    float phaseLength = 0.0f;
    uint8_t done = 0;
};

// Hazards that exist on a level, by slot; kNoHazard for none.
uint8_t levelHazardKind(int32_t level, int32_t slot);
// Pull of the open breaches at a position, units per second.
Vec2 breachPull(const TileMap& map, const std::vector<Hazard>& hazards, Vec2 position);
LevelRule levelRule(const TileMap& map, const std::vector<Hazard>& hazards, Vec2 position);
