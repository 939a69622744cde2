#pragma once
// The action bar at the bottom centre of the HUD: six slots (class ability, class skill, the two
// active powerups, field rations, shield cells) with their keys, cool-down sweeps and counts, the
// chips of the passive powerups above it, the energy bar of an online tank or healer below it and
// the powerup-waiting badge to its right while an offer was put off. Hovering any of them for
// 0.18 s shows its tooltip. The bar sends no commands: the input code does.
#include <cstdint>
#include <vector>

#include "client/hud/hud_common.h"
#include "client/hud/hud_state.h"
#include "session/session.h"

// The energy a tank's or healer's class slots need: the ability, then the skills of the tank and
// the healer. The bar shows the slots as ready from these; the slot tooltips quote them.
inline constexpr float kAbilityEnergy = 15.0f;
inline constexpr float kTankSkillEnergy = 25.0f;
inline constexpr float kHealerSkillEnergy = 30.0f;
// The field ration's colour on the bar and in its tooltip.
inline constexpr Color kRationColour = 0xff47b5ff;

// Slot 52 s square, 12 s apart; x, y the first slot's top-left corner.
struct ActionBar {
    float x = 0.0f;
    float y = 0.0f;
    float slot = 0.0f;
    float gap = 0.0f;

    Rect slotRect(int32_t i) const;
    // One slot square 26 s right of the sixth slot.
    Rect badgeRect(float s) const;
    // The six slots and their five gaps.
    float width() const { return 6.0f * slot + 5.0f * gap; }
};

// raised: the energy bar is shown below the bar (showsEnergyBar), which lifts it from 64 s to
// 80 s above the bottom. On a window too narrow to centre it with 24 s to spare, it starts at 24 s.
ActionBar layoutActionBar(const HudContext& c, bool raised);
// An online tank or healer: the energy bar is shown and the action bar raised.
bool showsEnergyBar(const vxm::Session& session);

// "COMMON", "RARE", "EPIC" for tier clamped to 0..2.
const char* tierName(int32_t tier);
// The drawPowerupIcon index of a powerup kind: 6 + kind for kinds 0-7, else 14.
uint8_t powerupIconIndex(int32_t kind);

// What one slot shows, from the own player's block.
struct ActionSlot {
    bool empty = false;      // an active powerup slot with nothing in it: no icon, no tooltip
    uint8_t icon = 0;
    Color colour = 0;
    float sweep = 0.0f;      // the dark cool-down share, 0..1
    float remaining = 0.0f;  // seconds of cool-down left, shown while the sweep is up
    bool ready = false;      // the icon in full colour
    bool glow = false;       // the outline pulses while its effect runs
    int32_t count = -1;      // consumables only
};
ActionSlot actionSlotContent(int32_t slot, const vxm::OwnPlayer& own);
// The own entry of the view's player list has the exhausted flag.
bool ownExhausted(const vxm::PlayerView& view);

// A powerup offer is open (its first choice is a powerup).
bool offerOpen(const vxm::OwnPlayer& own);

// The ids of the elements the pointer can rest on.
inline constexpr int32_t kHoverNothing = -1;
inline constexpr int32_t kHoverChipBase = 6;  // + powerup kind
inline constexpr int32_t kHoverBadge = 100;

// The passive powerup chips over the bar, left to right: kinds 0-6 that are owned.
struct PowerupChip {
    int32_t kind = 0;
    Rect rect;
};
std::vector<PowerupChip> layoutPowerupChips(const ActionBar& bar, const vxm::OwnPlayer& own, float s);

// The element under the pointer: a slot, replaced by a chip under it, replaced by the badge when
// it is shown and under the pointer; nothing while the gamepad is in use.
int32_t hoveredBarElement(const HudContext& c, const vxm::PlayerView& view, const HudState& hud, bool raised);

// A click on the badge reopens a put-off offer: only while an offer is open and put off.
bool powerupBadgeHit(const HudContext& c, Vec2 point, const vxm::PlayerView& view, bool later, bool raised);
// The centre of slot max(index, 0) for index below 6, else of the badge.
Vec2 actionSlotCenter(const HudContext& c, int32_t index, bool raised);

// Draws everything of the bar; nothing while the own player is dead. Keeps the hover element and
// the time it was first hovered in the HudState.
void drawActionBar(const HudContext& c, vxm::Session& session, HudState& hud);
