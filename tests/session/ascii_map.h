#pragma once
// Hand-drawn maps for path and bot tests: one text row per map row, one character per cell.
//   '#' wall   '.' floor   ' ' void   'o' pit   ',' slow ground   'c' a crate on floor
#include <cstdint>
#include <string>
#include <vector>

#include "game/content.h"
#include "game/tilemap.h"

namespace ascii_map {

inline TileMap make(const std::vector<std::string>& rows, int32_t level = 1) {
    TileMap map;
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = height > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    map.allocate(width, height);
    map.level = level;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            const char ch = c < static_cast<int32_t>(rows[static_cast<size_t>(r)].size()) ? rows[static_cast<size_t>(r)][static_cast<size_t>(c)] : ' ';
            TileKind kind = TileVoid;
            switch (ch) {
            case '#': kind = TileWall; break;
            case '.': case 'c': kind = TileFloor; break;
            case 'o': kind = TilePit; break;
            case ',': kind = TileSlow; break;
            default: break;
            }
            map.tiles[static_cast<size_t>(map.cellIndex(c, r))] = kind;
            if (ch == 'c') map.addProp(c, r, kCrate);
        }
    }
    return map;
}

// Adds a room over a cell rectangle (its cells get the room's index) and returns the index.
inline int32_t addRoom(TileMap& map, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t kind) {
    Room room;
    room.x = x;
    room.y = y;
    room.w = w;
    room.h = h;
    room.kind = kind;
    const int32_t index = static_cast<int32_t>(map.rooms.size());
    map.rooms.push_back(room);
    for (int32_t r = y; r < y + h; ++r) {
        for (int32_t c = x; c < x + w; ++c) {
            if (map.inside(c, r)) map.roomGrid[static_cast<size_t>(map.cellIndex(c, r))] = static_cast<uint8_t>(index);
        }
    }
    if (kind == RoomLast) map.lastRoom = index;
    return index;
}

}  // namespace ascii_map
