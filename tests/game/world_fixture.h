#pragma once
// Small hand-made maps and inputs for the World tests, so a test controls exactly what a player
// stands on instead of searching a generated level for it.
#include "game/world.h"

namespace world_fixture {

// A w x h map: a ring of walls around floor, the floor being room 0 (the start room).
inline TileMap makeArena(int32_t w, int32_t h, int32_t level = 1) {
    TileMap m;
    m.allocate(w, h);
    m.level = level;
    Room room;
    room.x = 1;
    room.y = 1;
    room.w = w - 2;
    room.h = h - 2;
    room.kind = RoomStart;
    room.pathIndex = 0;
    m.rooms.push_back(room);
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            const bool border = r == 0 || c == 0 || r == h - 1 || c == w - 1;
            const size_t i = static_cast<size_t>(m.cellIndex(c, r));
            m.tiles[i] = border ? TileWall : TileFloor;
            if (!border) m.roomGrid[i] = 0;
        }
    }
    return m;
}

inline Vec2 cellCentre(int32_t col, int32_t row) {
    return Vec2{(static_cast<float>(col) + 0.5f) * 40.0f, (static_cast<float>(row) + 0.5f) * 40.0f};
}

inline PlayerInput makeInput(int moveX, int moveY, uint8_t buttons = 0, uint16_t aim = 0) {
    PlayerInput in;
    in.moveX = static_cast<int8_t>(moveX);
    in.moveY = static_cast<int8_t>(moveY);
    in.buttons = buttons;
    in.aim = aim;
    return in;
}

inline WorldConfig makeConfig(uint32_t seed, int32_t startLevel = 1) {
    WorldConfig c;
    c.runSeed = seed;
    c.startLevel = startLevel;
    return c;
}

}  // namespace world_fixture
