// Player commands, pickups, the bag and closets.
//
// Placeholder bodies except spawnPickup (level start places the map's pickups with it): the
// command, pickup and closet rules are filled in later. Until then commands are ignored and
// pickups are never taken.
#include "game/world.h"

void World::command(uint16_t, uint8_t, uint8_t, uint16_t) {}

void World::takePickup(PlayerState&, Pickup&) {}

bool World::giveItem(PlayerState&, const Item&, uint8_t, Vec2) { return false; }

bool World::giveGear(PlayerState&, const GearItem&, uint8_t, Vec2) { return false; }

int32_t World::addSupplies(PlayerState&, uint8_t, int32_t) { return 0; }

int32_t World::countSupplies(const PlayerState&, uint8_t) const { return 0; }

bool World::useSupply(PlayerState&, uint8_t) { return false; }

bool World::canCarry(const PlayerState&, const Item&) const { return false; }

bool World::bagIsFull(const PlayerState&) const { return false; }

void World::bagFullNotice(PlayerState&) {}

bool World::nearTerminal(const PlayerState&) const { return false; }

Pickup& World::spawnPickup(uint8_t kind, uint8_t sub, Vec2 position, bool timed) {
    Pickup pickup;
    pickup.id = nextPickupId++;
    pickup.kind = kind;
    pickup.sub = sub;
    pickup.position = position;
    pickup.life = timed ? 45.0f : 0.0f;
    pickup.timed = timed ? 1 : 0;
    pickups.push_back(std::move(pickup));
    return pickups.back();
}

void World::dropItem(const Item&, Vec2, bool) {}

void World::addCoinsToAll(int32_t) {}

void World::openCloset(PlayerState&, int32_t) {}
