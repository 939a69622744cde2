// Powerup orbs and offers, the action slots and their timers.
//
// Placeholder bodies: filled in later. Until then orbs give nothing and the action slots do not
// work; their timers do not run.
#include "game/world.h"

void World::dropOrb(Vec2, uint8_t) {}

void World::offerPowerups(PlayerState&, uint8_t) {}

bool World::takePowerupChoice(PlayerState&, PowerupChoice) { return false; }

void World::nextPowerupOffer(PlayerState&) {}

void World::useAction(PlayerState&, uint8_t) {}

bool World::useRoleSkill(PlayerState&) { return false; }

bool World::useActivePowerup(PlayerState&, uint8_t, float) { return false; }

void World::tickActionTimers(PlayerState&) {}
