#include "game/world.h"

#include <utility>

World::World(WorldConfig worldConfig) : config(worldConfig) {
    // The generator's first seeding only matters until the first level reseeds it; it is still
    // made from the run seed so that nothing depends on an unseeded state.
    rng.seed(config.runSeed, 54u);
    startLevel(config.startLevel);
}

void World::pushEvent(EventType type, Vec2 position, float value, uint16_t a, uint16_t b) {
    GameEvent e;
    e.type = static_cast<uint8_t>(type);
    e.x = position.x;
    e.y = position.y;
    e.value = value;
    e.a = a;
    e.b = b;
    events.push_back(e);
}

std::vector<GameEvent> World::takeEvents() {
    std::vector<GameEvent> out;
    out.swap(events);
    return out;
}

PlayerState* World::findPlayer(uint16_t id) {
    for (PlayerState& p : players) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const PlayerState* World::findPlayer(uint16_t id) const {
    for (const PlayerState& p : players) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

Enemy* World::findEnemy(uint16_t id) {
    for (Enemy& e : enemies) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

int32_t World::livingPlayerCount() const {
    int32_t n = 0;
    for (const PlayerState& p : players) {
        if (p.alive) ++n;
    }
    return n;
}

bool World::anyNonDpsRole() const {
    for (const PlayerState& p : players) {
        if (p.role != static_cast<uint8_t>(Role::Dps)) return true;
    }
    return false;
}
