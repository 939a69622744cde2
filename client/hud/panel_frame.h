#pragma once
// What the three panels of one frame share: the session, the pointer and what was derived from
// the view at the start of the frame, and the item under the pointer that the tooltip shows last.
// Private to the panels' files.
#include <string>
#include <vector>

#include "client/hud/panels.h"
#include "session/session.h"

struct PanelFrame {
    PanelFrame(PanelState& state, vxm::Session& game, WorldView& world, const PanelSoundFn& sound, float scale,
               const HudScreen& frameScreen)
        : panels(state), session(game), worldView(world), play(sound), s(scale), screen(frameScreen), view(game.view()) {}

    PanelState& panels;
    vxm::Session& session;
    WorldView& worldView;
    const PanelSoundFn& play;
    float s = 1.0f;
    HudScreen screen;
    const vxm::PlayerView& view;
    uint8_t role = 0;
    bool nearTerminal = false;

    GearItem worn[kGearSlotCount];
    std::vector<Item> carried;
    Bag wornBag;
    ItemStats totals;

    Item hovered;
    const GearItem* compared = nullptr;
    std::string hint;

    bool leftClick() const { return screen.leftClicked; }
    bool rightClick() const { return screen.rightClicked; }
    Vec2 mouse() const { return screen.mouse; }
    float windowWidth() const { return static_cast<float>(screen.width); }
};

void drawTerminalPanel(PanelFrame& f);
void drawCharacterPanel(PanelFrame& f);
void drawPowerupsPanel(PanelFrame& f, const Rect& character);
void drawInventoryPanel(PanelFrame& f);

// Panel colours.
inline constexpr Color kPanelBorder = 0xff44332a;
inline constexpr Color kCellFill = 0xff281b14;
inline constexpr Color kBonusGreen = 0xff8aff6b;
inline constexpr Color kShortRed = 0xff6b7aff;
