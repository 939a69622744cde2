#pragma once
// Hand-made maps for the enemy, boss and hazard tests: a wall-filled grid with rectangular rooms
// carved into it, installed into a World the way a level start would, so a test decides exactly
// which room an enemy or a player stands in.
#include <cstdint>

#include "game/world.h"

namespace enemy_fixture {

inline WorldConfig config(uint32_t seed = 7, int32_t startLevel = 1) {
    WorldConfig c;
    c.runSeed = seed;
    c.startLevel = startLevel;
    return c;
}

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

// Replaces the World's level with the map, as a level start would: empty lists, fresh counters,
// a grid sized to the map and a distance field.
inline void install(World& w, TileMap m) {
    w.map = std::move(m);
    w.level = w.map.level;
    w.enemies.clear();
    w.pendingEnemies.clear();
    w.projectiles.clear();
    w.pickups.clear();
    w.strikes.clear();
    w.spills.clear();
    w.explosions.clear();
    w.mines.clear();
    w.closets.clear();
    w.hazards.clear();
    w.events.clear();
    w.hazardTimers = {-1.0f, -1.0f};
    w.roomCounters.assign(w.map.rooms.size(), RoomCounter{});
    w.propHealth.assign(w.map.props.size(), 10.0f);
    w.bossIds = {0, 0};
    w.bossIdle = {0.0f, 0.0f};
    w.levelState = 0;
    w.nextEnemyId = 1;
    w.enemyGridColumns = (w.map.width * kTileSize + 95) / 96 + 1;
    w.enemyGridRows = (w.map.height * kTileSize + 95) / 96 + 1;
    w.enemyGrid.assign(static_cast<size_t>(w.enemyGridColumns) * static_cast<size_t>(w.enemyGridRows), {});
    w.enemyGridUsed.clear();
    w.rebuildEnemyGrid();
    w.refreshDistanceField();
}

inline Vec2 cellCentre(int32_t col, int32_t row) {
    return Vec2{(static_cast<float>(col) + 0.5f) * 40.0f, (static_cast<float>(row) + 0.5f) * 40.0f};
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
