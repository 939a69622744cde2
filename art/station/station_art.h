#pragma once
// The level art of "ORBITAL STATION" (theme id 5): a space station seen from above, hanging in
// open space, with hull fixtures on its outer walls, spacecraft passing in a parallax backdrop, a
// planet, a moon and a distant battle.
#include <memory>

#include "art/theme_art.h"

namespace art {

std::unique_ptr<ThemeArt> makeStationArt();

}  // namespace art
