#pragma once
// The switches of the in-game panels and the toast a panel leaves for the HUD. Owned by the
// ClientApp; the game screen sets the switches, the panels read them.
#include <string>

struct PanelState {
    bool character = false;       // CHARACTER (with POWERUPS beside it)
    bool bag = false;             // INVENTORY
    bool terminal = false;        // SUPPLY TERMINAL; closed by the panels away from the terminal
    bool previewTooltip = false;  // the first INVENTORY cell counts as hovered (a screen preview)
    bool powerups = true;         // POWERUPS may be drawn; false while the debug menu shows the panels
    std::string toast;            // written by the panels, shown and emptied by the game screen

    // Character, bag or terminal is open: the game pauses a local session and draws its pause
    // layer under them.
    bool anyOpen() const { return character || bag || terminal; }
};

inline bool anyPanelOpen(const PanelState& panels) { return panels.anyOpen(); }
