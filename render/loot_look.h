#pragma once
// How loot looks wherever it is shown: the colour and one-line label of any bag entry, the bag
// rarity colours, and the colours and style a worn item is painted with, on the player figure and
// in its icon alike. Pure functions of the item.
#include <cstdint>
#include <string>

#include "game/loot.h"
#include "render/color.h"

// The paint of one worn item. An empty slot gives a look with every field 0.
struct ItemLook {
    uint8_t present = 0;
    Color body = 0;  // opaque
    Color trim = 0;  // opaque
    int32_t style = 0;  // 0-3, one of four shapes per slot
    int32_t tier = 0;   // 0-2 from the level: 1-4, 5-8, 9-10
    int32_t role = 0;   // the role the item was made for
};

// Rarity 0 grey, 1 green, 2 blue, 3 and above purple.
Color bagRarityColor(uint8_t rarity);
// Gear by quality, bags by rarity, supplies by type; anything else a neutral grey.
Color lootColor(const Item& item);
// "<gear name>  L<level>", "<bag name>  (<size> slots)", "<supply name>  x<count>"; "" for
// anything else.
std::string lootLabel(const Item& item);
ItemLook itemLook(const GearItem& gear);
// The body colour itemLook gives a piece (its quality row, the column its code picks), for any
// level: icons of shop stock show it too.
Color gearBodyColor(const GearItem& gear);
