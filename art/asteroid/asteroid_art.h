#pragma once
// The level art of "ASTEROID COLONY" (theme id 9): a colony dug into an asteroid under a starry
// sky, with outdoor installations, rovers, walking colonists and a landing pad around the level.
#include <memory>

#include "art/theme_art.h"

namespace art {

std::unique_ptr<ThemeArt> makeAsteroidArt();

}  // namespace art
