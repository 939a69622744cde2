#pragma once
// The single-player debug menu's own state and its row helpers. The menu itself is the Debug screen
// of the ClientApp (openDebugMenu, closeDebugMenu, drawDebugMenu): it pauses the game and writes
// straight into the local World.
#include <string>
#include <string_view>

#include "game/loot.h"
#include "render/color.h"

class MenuNav;

struct DebugMenu {
    // The character panel's flag as it was when the menu opened, given back when it closes.
    bool savedCharacter = false;
    // The gear the rows build: kept between openings and across games.
    GearItem maker{1, 2, 0, 10, 4, 0};
};

// One row of the gear section at (x, y), width w: the label, "<", the value in a box, ">".
// Returns +1 for ">", -1 for "<", else 0.
int32_t arrowSelector(MenuNav& nav, float x, float y, float w, std::string_view label, std::string_view value,
                      Color valueColour, bool enabled);
// Appends one printf-formatted stat when value > 0, three spaces before it unless text is empty.
void appendStatText(std::string& text, float value, const char* format);
