#pragma once
// The companion bot's controller: one call per step turns the bot's own view and the level's map
// into the bot's input. It reads no clock and nothing of the World beyond the view; every random
// choice is a draw from the brain's generator, in a fixed order, so the same view, map and brain
// always give the same input and the same brain afterwards.
//
// The call runs in two halves (bot_movement.cpp, then bot_combat.cpp): the leader, the enemy and
// the formation slot and the movement toward it, then the aim, fire, weapon, dodges and class
// ability; their draws interleave in that order.
#include <cstdint>

#include "game/input.h"
#include "game/tilemap.h"
#include "server/bot_brain.h"
#include "session/player_view.h"

namespace vxm {

PlayerInput companionInput(BotBrain& brain, const PlayerView& view, const TileMap& map);

// Where the bot stands around the anchor: tanks on an arc ahead in the direction the group faces,
// healers behind, DPS on both flanks; index and count are the bot's place among the companions of
// its role, lowerIdCount the companions near the leader with a smaller id. Falls back to nearer
// points, then to the anchor itself, when the spot is blocked or out of the anchor's reach.
Vec2 formationSlot(const BotBrain& brain, const TileMap& map, uint8_t role, Vec2 anchor, int32_t index, int32_t count,
                   int32_t lowerIdCount);

// The radius an enemy of the view is aimed at and kept from with.
float companionEnemyRadius(const ViewEnemy& enemy);

}  // namespace vxm
