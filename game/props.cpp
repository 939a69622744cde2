// Destructible props, fire and gas spills, and mines.
//
// Placeholder bodies: the prop, spill and mine rules are filled in later. Until then props
// cannot be destroyed, no spill starts and mines never arm.
#include "game/world.h"

void World::damageProp(int32_t, float) {}

void World::startSpill(int32_t, Vec2, uint8_t) {}

void World::updateSpills() {}

void World::updateMines() {}
