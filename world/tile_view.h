#pragma once
// The small record the tile and prop passes make on the stack and hand to every piece of the
// built-in looks: the world view (for glows and the spark and vent lists), the map and the clock.
#include <cstdint>

#include "game/tilemap.h"
#include "world/world_view.h"

struct TileView {
    WorldView* view = nullptr;
    const TileMap* map = nullptr;
    float clock = 0.0f;

    // Soft shadows on a floor cell from a wall, void or the map's edge above it and to its left.
    void drawWallShadow(int32_t col, int32_t row) const;
    // One 1.9 s puff of three rising discs every 6 to 11 s from each vent reported this pass.
    void drawSteamPuffs() const;

    void addGlow(Vec2 centre, float radius, Color color) const { view->addGlow(centre, radius, color); }
    void addSparkSpot(Vec2 point) const { view->sparkSpots.push_back(point); }
    void addSteamVent(Vec2 point) const { view->steamVents.push_back(point); }
    // The cell's room index, -1 for none, outside the map or beyond the room list.
    int32_t roomAt(int32_t col, int32_t row) const;
    // The room of a cell, or nullptr.
    const Room* roomOf(int32_t col, int32_t row) const;
    // A present prop stands on the cell (a prop index beyond the list counts as none).
    bool hasProp(int32_t col, int32_t row) const;
};

// The cell's room index read signed, checked against the room list: -1 for a cell in no room,
// outside the map, or holding an index the list does not have.
int32_t checkedRoomAt(const TileMap& map, int32_t col, int32_t row);
