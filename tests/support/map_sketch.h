#pragma once
// Small hand-made maps for the drawing tests, from rows of text: '.' floor, '#' wall, 'o' pit,
// '~' slow ground, anything else void.
#include <string>
#include <vector>

#include "game/tilemap.h"

namespace testing_support {

inline TileMap sketchMap(const std::vector<std::string>& rows, int32_t level, uint32_t seed = 0x5EEDu) {
    TileMap map;
    const int32_t h = static_cast<int32_t>(rows.size());
    const int32_t w = h > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    map.allocate(w, h);
    map.level = level;
    map.seed = seed;
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w && c < static_cast<int32_t>(rows[static_cast<size_t>(r)].size()); ++c) {
            const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const TileKind k = ch == '.'   ? TileFloor
                               : ch == '#' ? TileWall
                               : ch == 'o' ? TilePit
                               : ch == '~' ? TileSlow
                                           : TileVoid;
            map.tiles[static_cast<size_t>(map.cellIndex(c, r))] = k;
        }
    }
    return map;
}

// Adds a room over the given cells (marking them in the room grid) and returns its index.
inline int32_t addSketchRoom(TileMap& map, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t kind = RoomMain) {
    Room room;
    room.x = x;
    room.y = y;
    room.w = w;
    room.h = h;
    room.kind = kind;
    const int32_t index = static_cast<int32_t>(map.rooms.size());
    map.rooms.push_back(room);
    for (int32_t r = y; r < y + h; ++r)
        for (int32_t c = x; c < x + w; ++c)
            if (map.inside(c, r)) map.roomGrid[static_cast<size_t>(map.cellIndex(c, r))] = static_cast<uint8_t>(index);
    return index;
}

}  // namespace testing_support
