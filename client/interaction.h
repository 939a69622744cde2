#pragma once
// What the player can reach with the interaction key E: a closet or the supply terminal.
#include <cstdint>

#include "session/session.h"

// Index of the nearest closet strictly within 62 world units that the own player may still open
// (only the first 32 closets are tracked per player; the earlier index wins a tie); -1 when none
// or while the player is dead.
int32_t nearestCloset(const vxm::Session& session);
// The level has a supply terminal and the living own player stands strictly within 110 units.
bool isNearTerminal(const vxm::Session& session);
