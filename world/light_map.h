#pragma once
// Dark rooms: while one is on screen, a window-sized light map is drawn white everywhere but over
// the dark rooms (near-black), with the frame's lights added onto it; the world frame multiplies
// it over the world, so only what the lights reach shows in the dark. Players carry two headlamp
// cones that stop at walls.
#include "game/tilemap.h"
#include "world/world_view.h"

// One additive cone of 27 rays from origin (angles in radians): brightest at the origin along its
// centre line, fading toward its far end; a ray that hits a wall or prop keeps more of its
// brightness there and reaches 14 units into the blocking cell.
void drawLightCone(WorldView& view, const TileMap& map, Vec2 origin, float direction, float halfAngle, float range, Color color);
