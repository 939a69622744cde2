#pragma once
// The level art of "MIDNIGHT CARNIVAL" (theme id 8): a fairground at night around tents of
// striped canvas. Everything else of the theme is private to art/carnival/.
#include <memory>

#include "art/theme_art.h"

namespace art {

// A new carnival art object for one level; never null.
std::unique_ptr<ThemeArt> makeCarnivalArt();

}  // namespace art
