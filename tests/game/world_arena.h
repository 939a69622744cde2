#pragma once
// A World on a hand-made level for rule tests: one floor room (room 0) inside a ring of walls,
// with no enemies, props, pickups, mines, closets or hazards until a test places them, so every
// rule under test sees exactly the entities the test set up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/content.h"
#include "game/world.h"
#include "world_fixture.h"

class WorldArena {
public:
    // cols x rows cells; the outer ring is wall, the inside one room (index 0) of floor.
    explicit WorldArena(int32_t cols = 24, int32_t rows = 16, uint32_t seed = 11, int32_t level = 1)
        : world(config(seed, level)) {
        TileMap m = world_fixture::makeArena(cols, rows, world.level);
        m.seed = world.map.seed;
        world.resetLevel(std::move(m));
    }

    // A player standing at pos with the given role, full health and shield, and no spawn guard.
    PlayerState& player(Vec2 pos, uint8_t role = 0) {
        const uint16_t id = world.addPlayer("P", role);
        PlayerState& p = *world.findPlayer(id);
        p.role = role;
        p.position = pos;
        p.spawnGuard = 0.0f;
        p.health = p.maxHealth();
        p.shield = p.maxShield();
        world.events.clear();
        return p;
    }

    int32_t prop(int32_t col, int32_t row, uint8_t kind) {
        const int32_t index = world.map.addProp(col, row, kind);
        world.propHealth.push_back(propInfo(kind).health);
        return index;
    }

    // An awake enemy that cannot die from the damage tests deal; the grid is refilled.
    Enemy& enemy(uint8_t kind, Vec2 pos) {
        Enemy e;
        e.id = world.nextEnemyId++;
        e.kind = kind;
        e.position = pos;
        e.home = pos;
        e.radius = enemyInfo(kind).radius;
        e.health = e.maxHealth = e.baseMaxHealth = 1e6f;
        e.awake = 1;
        e.room = world.map.roomAt(pos);
        world.enemies.push_back(e);
        fillGrid();
        return world.enemies.back();
    }

    // The enemy grid as the step builds it: every enemy not dead, bucket by truncated position,
    // with the list of used buckets that a rebuild clears.
    void fillGrid() {
        for (auto& bucket : world.enemyGrid) bucket.clear();
        world.enemyGridUsed.clear();
        for (size_t i = 0; i < world.enemies.size(); ++i) {
            const Enemy& e = world.enemies[i];
            if (e.dead) continue;
            const int32_t col = std::min(std::max(static_cast<int32_t>(e.position.x / 96.0f), 0), world.enemyGridColumns - 1);
            const int32_t row = std::min(std::max(static_cast<int32_t>(e.position.y / 96.0f), 0), world.enemyGridRows - 1);
            const int32_t bucket = row * world.enemyGridColumns + col;
            auto& list = world.enemyGrid[static_cast<size_t>(bucket)];
            if (list.empty()) world.enemyGridUsed.push_back(bucket);
            list.push_back(static_cast<int32_t>(i));
        }
    }

    std::vector<GameEvent> eventsOf(EventType type) const {
        std::vector<GameEvent> out;
        for (const GameEvent& e : world.events) {
            if (e.type == static_cast<uint8_t>(type)) out.push_back(e);
        }
        return out;
    }

    World world;

private:
    static WorldConfig config(uint32_t seed, int32_t level) {
        WorldConfig c;
        c.runSeed = seed;
        c.startLevel = level;
        c.hazardsOn = 0;
        return c;
    }
};
