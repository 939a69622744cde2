#include "art/theme_art.h"

#include "art/asteroid/asteroid_art.h"
#include "art/jungle/jungle_art.h"
#include "art/carnival/carnival_art.h"
#include "art/lab/lab_art.h"
#include "art/station/station_art.h"
#include "art/reef/reef_art.h"
#include "art/warship/warship_art.h"

namespace art {

// Each theme with an art class adds its case here and its factory's header above.
std::unique_ptr<ThemeArt> makeThemeArt(uint8_t themeId) {
    switch (themeId) {
    case 3:
        return makeWarshipArt();
    case 9:
        return makeAsteroidArt();
    case 6:
        return makeLabArt();
    case 4:
        return makeJungleArt();
    case 8:
        return makeCarnivalArt();
    case 5:
        return makeStationArt();
    case 7:
        return makeReefArt();
    default:
        return nullptr;
    }
}

}  // namespace art
