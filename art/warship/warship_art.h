#pragma once
// The level art of "THE WARSHIP" (theme id 3): the level's rooms and corridors are the inside of a
// warship afloat on an animated sea, with enemy ships, aircraft, birds and gunfire around it.
#include <memory>

#include "art/theme_art.h"

namespace art {

// Allocates the object and runs its constructor. A failed allocation releases whatever was built
// and reaches the caller as std::bad_alloc.
std::unique_ptr<ThemeArt> makeWarshipArt();

}  // namespace art
