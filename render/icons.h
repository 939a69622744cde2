#pragma once
// The vector icons of abilities, powerups, supplies, bags and worn items, shared by the HUD, the
// panels and the world. Each is drawn around a centre point and scales with one size: it stays
// inside the square of that size around the centre (the vest's collar reaches 2 % past its top).
#include <cstdint>

#include "game/loot.h"
#include "game/vecmath.h"
#include "render/color.h"

inline constexpr uint8_t kIconRation = 15;
inline constexpr uint8_t kIconShieldCell = 16;
inline constexpr uint8_t kIconCount = 17;

// 0-5 the two abilities of each role (DPS, TANK, HEALER, then their second abilities in the same
// order), 6-14 the nine powerups in table order, 15 field ration, 16 shield cell; 17 and above
// draw nothing. Shaded from c.
void drawPowerupIcon(uint8_t icon, Vec2 centre, float size, Color c);
// Nothing for a bag that is not valid.
void drawBagIcon(Vec2 centre, float size, const Bag& bag);
// Nothing for an empty piece (level 0).
void drawGearIcon(Vec2 centre, float size, const GearItem& gear);
// The icon of any bag entry; nothing for an empty one.
void drawLootIcon(Vec2 centre, float size, const Item& item);
