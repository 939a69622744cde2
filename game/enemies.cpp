// Enemy records, placement, waves, waking, behaviour, damage, death and loot.
//
// Placeholder bodies: the enemy rules are filled in later. Until then levels hold no enemies.
#include "game/world.h"

Enemy World::createEnemy(uint8_t kind, Vec2 position, int32_t room, float, uint8_t variant) {
    Enemy e;
    e.kind = kind;
    e.variant = variant;
    e.position = position;
    e.home = position;
    e.room = room;
    return e;
}

Enemy& World::spawnEnemy(uint8_t kind, Vec2 position, int32_t room, float progress, uint8_t variant) {
    enemies.push_back(createEnemy(kind, position, room, progress, variant));
    return enemies.back();
}

float World::enemyDamageScale(float) const { return 1.0f; }

void World::placeLevelEnemies() {}

bool World::randomRoomFloor(int32_t, float, Vec2&) { return false; }

uint8_t World::rollEnemyKind(float) { return 0; }

int32_t World::spawnWave(int32_t, bool) { return 0; }

void World::updateRoomWaves() {}

void World::wakeEnemy(Enemy&) {}

void World::wakeRoom(int32_t) {}

void World::updateEnemies() {}

void World::updateEnemy(Enemy&) {}

void World::damageEnemy(Enemy&, float, uint16_t) {}

void World::killEnemy(Enemy&, uint16_t, bool) {}

void World::dropEnemyLoot(Enemy&) {}

void World::dropEnemyItems(Enemy&) {}
