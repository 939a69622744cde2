// The enemy grid, the distance field, steering, enemy movement and contacts, target choice and
// enemy shots.
//
// Placeholder bodies: filled in later. Until then the grid stays empty, so players meet no
// enemy bodies when they move.
#include "game/world.h"

void World::rebuildEnemyGrid() {}

void World::refreshDistanceField() {}

Vec2 World::distanceFieldDir(Vec2) const { return Vec2{}; }

Vec2 World::steerToward(const Enemy&, const PlayerState&) const { return Vec2{}; }

bool World::moveEnemy(Enemy&, Vec2, float) { return false; }

bool World::pushEnemyOutOfPlayers(Enemy&) { return false; }

void World::resolveEnemyContacts() {}

PlayerState* World::findEnemyTarget(Vec2, float, int32_t) { return nullptr; }

void World::keepRange(Enemy&, const PlayerState&, float, Vec2, bool, float, float) {}

void World::enemyShoot(Enemy&, float, uint8_t, float, float, float, bool) {}
