#pragma once
// The built-in look of the first three level themes ("THE COMPLEX", "THE TRENCHES", "NEON CITY"),
// drawn by the tile and prop passes when the level has no art object, and the explosive props
// (barrels and canisters) that look the same in every theme. Every piece draws in world units
// under the camera transform the world frame has set.
#include <cstdint>

#include "game/tilemap.h"
#include "world/art_noise.h"
#include "world/tile_view.h"

// The low 16 bits of a hash as a fraction 0..1.
float h16(uint32_t v);
// Floor, pit or slow ground: neither void nor wall.
bool isOpenTile(TileKind kind);

// ---- THE COMPLEX ----
void drawComplexFloor(const TileView& view, int32_t col, int32_t row);
void drawComplexWater(const TileView& view, int32_t col, int32_t row);
void drawComplexVoid(const TileView& view, int32_t col, int32_t row);
void drawComplexWall(const TileView& view, int32_t col, int32_t row);

// The four colours of a pit: its fill, the lit back wall under its upper edge, that wall's edge
// line and the rim on its other sides. Each built-in look has its own.
struct PitColors {
    Color fill;
    Color backWall;
    Color backWallEdge;
    Color rim;
};
void drawPitCell(const TileView& view, int32_t col, int32_t row, const PitColors& colors);
// Rims on every side of a slow-ground cell whose neighbour is not slow ground (or off the map).
void drawSlowGroundRims(const TileMap& map, int32_t col, int32_t row, Color rim);

// ---- THE TRENCHES ----

// Where a cell lies in the corridor that holds it: the first corridor of the list containing the
// cell decides; offset 0 is its second column (vertical) or row (horizontal), negative the first.
struct CorridorCell {
    uint8_t inCorridor = 0;
    uint8_t horizontal = 0;
    int32_t offset = 0;
};
CorridorCell corridorCellAt(const TileMap& map, int32_t col, int32_t row);

void drawTrenchFloor(const TileView& view, int32_t col, int32_t row);
void drawTrenchPuddle(const TileView& view, int32_t col, int32_t row);
void drawTrenchPit(const TileView& view, int32_t col, int32_t row);
void drawTrenchWall(const TileView& view, int32_t col, int32_t row);
// Open mud ground on one cell (also off the map); with details its scattered objects.
void drawTrenchGround(const TileMap& map, int32_t col, int32_t row, bool details);
// The ground colour at the cell's top-left corner: neighbouring cells share corners, so the
// ground is seamless.
Color trenchGroundColor(const TileMap& map, int32_t col, int32_t row);
void drawSandbag(float x, float y, float w, float h, uint32_t seed);

// ---- NEON CITY ----
bool isIndoorRoom(const TileMap& map, int32_t room);
// The neon colour of a cell: its room's by index, or the street colour.
Color neonColorOf(const TileView& view, int32_t col, int32_t row);
void drawNeonStreet(const TileView& view, int32_t col, int32_t row);
void drawNeonIndoorFloor(const TileView& view, int32_t col, int32_t row, int32_t room);
void drawNeonPlazaFloor(const TileView& view, int32_t col, int32_t row, int32_t room);
void drawNeonPuddle(const TileView& view, int32_t col, int32_t row);
void drawNeonPit(const TileView& view, int32_t col, int32_t row);
void drawNeonWall(const TileView& view, int32_t col, int32_t row);
void drawNeonRailing(const TileView& view, int32_t col, int32_t row);

// ---- Props of the built-in looks ----
void drawComplexProp(const TileView& view, const Prop& prop, uint32_t h);
void drawTrenchProp(const TileView& view, const Prop& prop, uint32_t h);
void drawNeonProp(const TileView& view, const Prop& prop, uint32_t h);

// ---- The tile and prop passes' dispatch ----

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
