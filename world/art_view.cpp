/*
 * Forwards the art's requests to the WorldView and map the record points at, and adds a room
 * lookup checked against the map and its room list.
 */
#include "world/art_view.h"

#include "world/tile_view.h"

int32_t checkedRoomAt(const TileMap& map, int32_t col, int32_t row) {
    if (!map.inside(col, row)) return -1;
    const size_t cell = static_cast<size_t>(map.cellIndex(col, row));
    if (cell >= map.roomGrid.size()) return -1;
    // The stored byte is read as signed, so values from 128 up become negative and, like an index
    // past the room list, give -1.
    const int32_t room = static_cast<int8_t>(map.roomGrid[cell]);
    if (room < 0 || static_cast<size_t>(room) >= map.rooms.size()) return -1;
    return room;
}

void ArtView::addGlow(Vec2 centre, float radius, Color color) const { world->addGlow(centre, radius, color); }

int32_t ArtView::roomAt(int32_t col, int32_t row) const { return checkedRoomAt(*map, col, row); }

void ArtView::addSparkSpot(Vec2 point) const { world->sparkSpots.push_back(point); }

void ArtView::addSteamVent(Vec2 point) const { world->steamVents.push_back(point); }

void ArtView::drawWallShadow(int32_t col, int32_t row) const {
    // A TileView is built from the record's world, map and clock on each call.
    const TileView tiles{world, map, clock};
    tiles.drawWallShadow(col, row);
}
