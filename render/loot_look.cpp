/*
 * Turns items into display colours, labels and paint. A gear body colour comes from a table row
 * chosen by quality and a column chosen by a hash of the item code. itemLook slices further bits
 * of the same hash for trim and style, so one code always paints the same on the figure and in its
 * icon.
 */
#include "render/loot_look.h"

namespace {

// Web-order colours, three rows of four body colours by quality, then the four trims.
constexpr uint32_t kGearBodies[3][4] = {
    {0x4DDB6E, 0x86C24A, 0x3FBF9C, 0x5FA867},  // Basic
    {0x4DA3FF, 0x3D6FE6, 0x3FC6E6, 0x7393D6},  // Quality
    {0xC07BFF, 0x965CF0, 0xD86BD9, 0xA98BE8},  // Epic
};
constexpr uint32_t kGearTrims[4] = {0xE8C25A, 0xDCE4EE, 0x39414F, 0xE58A4A};

// Spreads the item code so that neighbouring codes look different; the same code always looks
// the same, on the figure and in its icon.
uint32_t itemHash(const GearItem& gear) {
    // The multiplies and xor-shifts spread a change in any bit of the code into the low bits read
    // below.
    uint32_t c = static_cast<uint32_t>(gearCode(gear)) * 0x9E3779B1u;
    c ^= c >> 15;
    c *= 739982445u;
    c ^= c >> 12;
    return c;
}

}  // namespace

Color bagRarityColor(uint8_t rarity) {
    switch (rarity) {
    case 0: return 0xFFBDAFA7u;
    case 1: return 0xFF6EDB4Du;
    case 2: return 0xFFFFA34Du;
    default: return 0xFFFF7BC0u;
    }
}

Color lootColor(const Item& item) {
    switch (item.kind) {
    case kItemGear:
        if (item.gear.quality == 0) return 0xFF6EDB4Du;
        if (item.gear.quality == 1) return 0xFFFFA34Du;
        return 0xFFFF7BC0u;
    case kItemBag:
        return bagRarityColor(item.bag.rarity);
    case kItemSupplies:
        return item.supplyType != kSupplyRation ? 0xFFFFE15Cu : 0xFF47B5FFu;
    default:
        return 0xFFAD978Au;
    }
}

std::string lootLabel(const Item& item) {
    switch (item.kind) {
    case kItemGear:
        return gearName(item.gear) + "  L" + std::to_string(item.gear.level);
    case kItemBag:
        return bagName(item.bag) + "  (" + std::to_string(item.bag.size) + " slots)";
    case kItemSupplies:
        return std::string(supplyName(item.supplyType)) + "  x" + std::to_string(item.supplyCount);
    default:
        return std::string();
    }
}

Color gearBodyColor(const GearItem& gear) {
    // Qualities above 2 reuse the top row.
    const uint32_t row = gear.quality > 2 ? 2u : gear.quality;
    return colorFromRgb(kGearBodies[row][itemHash(gear) & 3u], 255);
}

ItemLook itemLook(const GearItem& gear) {
    ItemLook look;
    // Level 0 keeps every field 0, present included.
    if (gear.level == 0) return look;
    const uint32_t h = itemHash(gear);
    look.present = 1;
    look.body = gearBodyColor(gear);
    // Bits 0-1 of the hash pick the body column, bits 2-3 the trim and bits 4-5 the style, so the
    // three vary independently.
    look.trim = colorFromRgb(kGearTrims[(h >> 2) & 3u], 255);
    look.style = static_cast<int32_t>((h >> 4) & 3u);
    // Levels 1-4 give 0, 5-8 give 1, and 9 and 10 give 2; for example, level 9 gives 8 / 4 = 2.
    look.tier = (gear.level - 1) / 4;
    look.role = gear.role;
    return look;
}
