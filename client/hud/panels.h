#pragma once
// The in-game panels over the world and the HUD: the SUPPLY TERMINAL, the CHARACTER sheet with the
// POWERUPS list beside it, and the INVENTORY. One call a frame draws them, handles their clicks
// and the drop key, and last draws the tooltip of the item under the pointer. Every change to the
// player's items goes out as a Session::command; the world re-checks it and the panels show its
// outcome through later views.
#include <cstdint>
#include <functional>
#include <string>

#include "audio/sounds.h"
#include "client/hud/hud_common.h"
#include "client/hud/panel_state.h"
#include "game/loot.h"
#include "session/session.h"

class AudioEngine;
struct WorldView;

inline constexpr SoundId kSoundCoin = 40;
inline constexpr SoundId kSoundEquip = 44;
inline constexpr SoundId kSoundBuy = 45;
inline constexpr SoundId kSoundDenied = 47;

// The seven stats in the order of GearStats: health, shield, armour, power, critical chance,
// energy regen, speed.
struct ItemStats {
    float values[7] = {};

    void zero();
    void add(const GearStats& g);
};

// Plays a sound at a volume; the panels call it for every gesture that does something.
using PanelSoundFn = std::function<void(SoundId, float)>;

// Draws the open panels at scale s with the frame's pointer, clicks and drop key. Nothing at all
// (no drawing, no click, no sound) while no panel is open.
void drawInventoryPanels(PanelState& panels, vxm::Session& session, WorldView& worldView, AudioEngine& audio, float s,
                         const HudScreen& screen);
void drawInventoryPanels(PanelState& panels, vxm::Session& session, WorldView& worldView, const PanelSoundFn& play,
                         float s, const HudScreen& screen);

// The panel rectangles at scale s on a window of the given width, for the pointer tests.
Rect terminalPanelRect(size_t offers, float s);
Rect terminalRowRect(size_t offers, size_t index, float s);
Rect characterPanelRect(float s);
Rect characterSlotRect(int32_t slot, float s);
Rect inventoryPanelRect(int32_t slots, float s, float windowWidth);
Rect inventoryCellRect(int32_t cell, float s, float windowWidth);

void drawPanel(const Rect& r, const std::string& title, float s);
// One item cell; returns whether the pointer is over it.
bool drawItemSlot(const Rect& r, const Item& item, float s, bool upgrade, Vec2 mouse);
void drawCoinIcon(Vec2 centre, float r);
// One number with a printf format, at most 63 characters.
std::string formatValue(const char* format, float number);

// The inventory's upgrade arrow: gear better for the role than the worn piece of its slot (or for
// an empty slot), a bag larger than the worn one; never supplies or an empty cell.
bool isUpgrade(const Item& entry, const GearItem worn[kGearSlotCount], Bag wornBag, uint8_t role);
// The hint under an inventory item's tooltip, from its sell price.
std::string sellHint(const Item& entry, bool nearTerminal);
