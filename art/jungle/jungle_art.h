#pragma once
// THE JUNGLE (theme id 4): a clearing cut into a rain forest, with its ambient creatures.
#include <memory>

#include "art/theme_art.h"

namespace art {

// A fresh jungle art object for one level, or none when the memory cannot be had.
std::unique_ptr<ThemeArt> makeJungleArt();

}  // namespace art
