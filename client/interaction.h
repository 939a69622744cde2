#pragma once
// What the player can reach with the interaction key E: a closet or the supply terminal.
#include <cstdint>

#include "session/session.h"

// Index of a closet within 62 world units that the own player has not opened yet (only the first
// 32 closets are tracked per player); -1 when none or while the player is dead.
int32_t closetInReach(const vxm::Session& session);
// The level has a supply terminal and the living own player stands within 110 units of it.
bool nearTerminal(const vxm::Session& session);
