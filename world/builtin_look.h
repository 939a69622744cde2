#pragma once
// The built-in look of the first three level themes ("THE COMPLEX", "THE TRENCHES", "NEON CITY"),
// drawn by the tile and prop passes when the level has no art object, and the explosive props
// (barrels and canisters) that look the same in every theme. Every piece draws in world units
// under the camera transform the world frame has set.
#include <cstdint>

#include "game/tilemap.h"
#include "world/tile_view.h"

// Dispatch by the theme id of the level table: 1 THE TRENCHES, 2 NEON CITY, anything else
// THE COMPLEX.
void drawBuiltinCell(const TileView& view, uint8_t themeId, int32_t col, int32_t row);
// centre: the room rectangle's centre in world units.
void drawBuiltinRoom(const TileView& view, uint8_t themeId, const Room& room, int32_t roomIndex, Vec2 centre);
void drawBuiltinWall(const TileView& view, uint8_t themeId, int32_t col, int32_t row);
// Every prop kind but the barrel and the canisters; h = hash3(col, row, level seed).
void drawBuiltinProp(const TileView& view, uint8_t themeId, const Prop& prop, uint32_t h);

// An explosive barrel seen from above, in every theme.
void drawBarrel(const TileView& view, const Prop& prop, uint32_t h);
// A fire or gas canister standing up out of its cell (it reaches 11 units above), in every theme.
void drawCanister(const TileView& view, const Prop& prop, uint32_t h);
