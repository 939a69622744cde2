#pragma once
// The tooltip of an item under the pointer in the panels: the item's name in its colour, what it
// is, one line per stat (for gear with the difference to the piece worn in the same slot) and the
// panel's hint. Also the colours of gear qualities and powerup tiers, shared by the whole HUD.
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/hud_common.h"
#include "game/loot.h"

// Gear quality or powerup tier 0-2 (clamped): green, blue, pink.
Color qualityColor(int32_t index);

// One line of an item tooltip.
struct StatLine {
    std::string text;     // the signed number, a blank and the stat's name
    float delta = 0.0f;   // this item's value minus the compared one's, in the unit of the text
    bool compared = false;
};

// Appends nothing for a stat neither item has (a stat only the compared item has shows as +0).
void addStatLine(std::vector<StatLine>& lines, const char* name, float value, float other, bool percent,
                 bool compare);
// The seven stats of a piece; other is the worn piece of the same slot, or null. An empty other
// (level 0) compares with nothing.
std::vector<StatLine> gearStatLines(const GearItem& gear, const GearItem* other);

// What an item tooltip shows.
struct ItemTooltip {
    std::string title;
    Color colour = 0xffffffff;
    std::string subtitle;
    std::vector<StatLine> lines;
    std::string footer;
};
// The tooltip of a bag entry; an empty title for an item of kind none (nothing is drawn).
ItemTooltip lootTooltip(const Item& item, const GearItem* other, Bag wornBag, const std::string& footer);
ItemTooltip gearTooltip(const GearItem& gear, const GearItem* other, const std::string& footer);

// The box beside the pointer: right of it and below, flipped to its left when it would pass the
// window's right edge less 6 points, pushed up to end 6 points above the bottom.
Rect layoutItemTooltip(const ItemTooltip& tip, float s, Vec2 mouse, float windowWidth, float windowHeight);
void drawItemTooltip(const ItemTooltip& tip, float s, Vec2 mouse, float windowWidth, float windowHeight);
void drawLootTooltip(const Item& item, const GearItem* other, Bag wornBag, const std::string& footer, float s,
                     Vec2 mouse, float windowWidth, float windowHeight);
