#include "art/theme_art.h"

namespace art {

// Each theme with an art class adds its case here and its factory's header above.
std::unique_ptr<ThemeArt> makeThemeArt(uint8_t themeId) {
    switch (themeId) {
    default:
        return nullptr;
    }
}

}  // namespace art
