#pragma once
// Hand-made maps for the enemy, boss and hazard tests: a wall-filled grid with rectangular rooms
// carved into it, installed into a World the way a level start would, so a test decides exactly
// which room an enemy or a player stands in.
#include <cstdint>
#include <utility>

#include "game/world.h"
#include "world_fixture.h"

namespace enemy_fixture {

inline WorldConfig config(uint32_t seed = 7, int32_t startLevel = 1) { return world_fixture::makeConfig(seed, startLevel); }

inline TileMap wallMap(int32_t w, int32_t h, int32_t level = 1) {
    TileMap m;
    m.allocate(w, h);
    m.level = level;
    for (auto& t : m.tiles) t = TileWall;
    return m;
}

// Carves a floor room and returns its index.
inline int32_t addRoom(TileMap& m, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t kind, float progress = 0.0f,
                       int32_t pathIndex = -1) {
    Room room;
    room.x = x;
    room.y = y;
    room.w = w;
    room.h = h;
    room.kind = kind;
    room.progress = progress;
    room.pathIndex = pathIndex;
    room.entryCol = x;
    room.entryRow = y;
    const int32_t index = static_cast<int32_t>(m.rooms.size());
    m.rooms.push_back(room);
    for (int32_t r = y; r < y + h; ++r) {
        for (int32_t c = x; c < x + w; ++c) {
            const size_t i = static_cast<size_t>(m.cellIndex(c, r));
            m.tiles[i] = TileFloor;
            m.roomGrid[i] = static_cast<uint8_t>(index);
        }
    }
    return index;
}

// Floor cells outside every room (a corridor).
inline void carve(TileMap& m, int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t r = y; r < y + h; ++r) {
        for (int32_t c = x; c < x + w; ++c) m.tiles[static_cast<size_t>(m.cellIndex(c, r))] = TileFloor;
    }
}

// Replaces the World's level with the map, as a level start does before it places enemies and
// players, then builds the enemy grid and the distance field.
inline void install(World& w, TileMap m) {
    w.resetLevel(std::move(m));
    w.rebuildEnemyGrid();
    w.refreshDistanceField();
}

// A player standing still at a point, registered in the room it stands in.
inline PlayerState& placePlayer(World& w, uint16_t id, Vec2 at) {
    PlayerState& p = *w.findPlayer(id);
    p.position = at;
    p.room = w.map.roomAt(at);
    p.spawnGuard = 0.0f;
    return p;
}

inline size_t countEvents(const std::vector<GameEvent>& events, EventType type) {
    size_t n = 0;
    for (const GameEvent& e : events) {
        if (e.type == static_cast<uint8_t>(type)) ++n;
    }
    return n;
}

}  // namespace enemy_fixture
