// Boss attacks, leash, reset and death (which clears the level).
//
// Placeholder bodies: filled in later. Until then no boss acts and no level is cleared by play.
#include "game/world.h"

void World::updateBoss(Enemy&, PlayerState&, float) {}

void World::startBossAttack(Enemy&) {}

void World::endBossAttack(Enemy&) {}

void World::checkBossLeash() {}

void World::resetBoss(Enemy&) {}

void World::bossKilled(Enemy&, uint16_t) {}
