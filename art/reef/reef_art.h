#pragma once
// The level art of "THE REEF" (theme id 7): a reef seen from above in open water, with sandy
// floors, coral-covered walls, trenches, and sea life swimming in the sea around the level.
#include <memory>

#include "art/theme_art.h"

namespace art {

std::unique_ptr<ThemeArt> makeReefArt();

}  // namespace art
