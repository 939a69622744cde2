#pragma once
// What floats over the figures in the world frame: players' plates (health and shield bars,
// names, role badges with their status marks, the local player's marker arrow) with the fades
// that keep other plates off the local one, the enemy eyes in dark rooms, stun marks, the target
// brackets of the aim assist and the beam, and the projectiles.
#include <cstdint>
#include <string>

#include "session/session.h"
#include "world/world_view.h"

// The roster name of a player, "?" for an id the roster does not have.
std::string playerName(const vxm::Session& session, uint16_t id);
// From the top of a player's plate down to the bottom of its figure; w is the name's width.
Rect plateRect(const WorldView& view, const vxm::ViewPlayer& player, bool isLocal, bool onlineLook, float w);
// Rebuilds WorldView::namePlateFades: other players whose plates cover the local player's.
void updatePlateFades(WorldView& view, const vxm::Session& session, const vxm::PlayerView& playerView, bool onlineLook);
// Layer 0 every other player's plate, layer 1 the local player's.
void drawPlayerPlates(WorldView& view, const vxm::Session& session, const vxm::PlayerView& playerView, bool onlineLook,
                      int32_t layer);
// Bars centred on x with their top at y; health and shield are fractions of their maxima.
void drawHealthBars(WorldView& view, Vec2 position, float health, float shield, bool isLocal, float alpha);
// Four corner brackets around the centre, size from the centre to a corner on each axis.
void drawTargetBrackets(Vec2 centre, float size, Color color);
// Drawn in Additive blend by the caller; its glows are drawn directly.
void drawProjectile(WorldView& view, const vxm::ViewProjectile& projectile);

// Eyes of the enemies standing in dark rooms, drawn over the light map.
void drawEnemyEyes(WorldView& view, const TileMap& map, const vxm::PlayerView& playerView);
// Stars circling over stunned enemies.
void drawStunMarks(WorldView& view, const vxm::PlayerView& playerView);
// The brackets on the aim-assist target enemy and the ally the beam reaches.
void drawTargetMarks(WorldView& view, const vxm::PlayerView& playerView, uint16_t ownId);
