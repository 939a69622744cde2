// Weapons, projectiles, area strikes, pending explosions and damage to players.
//
// Placeholder bodies: the combat rules are filled in later. Until then players do not fire,
// shots and blasts do nothing, and players take no damage.
#include "game/world.h"

void World::fireWeapon(PlayerState&) {}

void World::spawnProjectile(uint8_t, Vec2, Vec2, float, float, uint8_t, uint16_t) {}

void World::queueExplosion(Vec2, float, float, uint8_t, uint16_t) {}

void World::damagePlayer(PlayerState&, float) {}

void World::hurtPlayer(PlayerState&, float) {}

void World::killPlayer(PlayerState&) {}

float World::damageMultiplier(const PlayerState&) const { return 1.0f; }

float World::fireRateMultiplier(const PlayerState&) const { return 1.0f; }

void World::updateProjectiles() {}

void World::updateStrikes() {}

void World::updateExplosions() {}

float segmentCircleHit(Vec2, Vec2, Vec2, float) { return -1.0f; }
