#pragma once
// What the world frame draws on the ground and around the feet: the level's fixtures (save
// points, shield recharge points, closets, the supply terminal), mines, pickups lying in the
// world, fire and gas spills and the area strikes marked on the floor. Everything in world units
// under the camera transform, animated by the WorldView clock.
#include <cstdint>

#include "game/tilemap.h"
#include "session/player_view.h"
#include "world/world_view.h"

// Save points, recharge points, closets and the terminal, each culled against the view.
void drawFixtures(WorldView& view, const TileMap& map, const vxm::PlayerView& playerView);
// Layer 0 the body, layer 1 the warning circle of an armed mine.
void drawMine(WorldView& view, const vxm::ViewMine& mine, int32_t layer);
// Whether the mine's light is on: armed mines blink fast, unarmed ones flash now and then.
bool mineBlink(const vxm::ViewMine& mine, float clock);
void drawPickup(WorldView& view, const vxm::ViewPickup& pickup, Vec2 ownPosition, uint8_t ownRole);
// Layer 0 the tint and scorch under the figures, layer 1 the flames and clouds over them.
void drawSpills(WorldView& view, const TileMap& map, const vxm::PlayerView& playerView, int32_t layer);
void drawAreaStrike(WorldView& view, const vxm::ViewAreaStrike& strike);

// The culling rule of the world frame: the point lies strictly inside the visible world
// rectangle grown by margin.
bool lyingWithin(const VisibleArea& area, Vec2 point, float margin);
