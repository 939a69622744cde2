#pragma once
// THE OLD LAB (theme id 6): a physics laboratory with its bubbling pools, pipes and wall fixtures,
// lab equipment against the rooms' top walls, rats along the walls and a wandering floor robot.
#include <memory>

#include "art/theme_art.h"

namespace art {

std::unique_ptr<ThemeArt> makeLabArt();

}  // namespace art
