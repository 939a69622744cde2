#pragma once
// The loot model: worn gear, bags and supply stacks, their names, stats and worth, the random
// roll of a new piece of gear, and the 16-bit item codes. Codes are the only form in which items
// leave the World (views, messages, the client's panels, the server's account records), so the
// encoders and decoders here must agree bit for bit in both programs.
#include <cstdint>
#include <string>

#include "game/random.h"

inline constexpr int32_t kGearSlotCount = 5;  // Headgear, Vest, Shield Generator, Pants, Boots

// One wearable piece; the six bytes in this order. Level 0 is an empty slot.
struct GearItem {
    uint8_t slot = 1;     // 0-4
    uint8_t quality = 0;  // 0 Basic, 1 Quality, 2 Epic
    uint8_t role = 0;     // made for: 0 DPS, 1 TANK, 2 HEALER
    uint8_t level = 0;    // 1-10; 0 = no item
    uint8_t affix = 0;    // extra stat 1-7 on Epic pieces, 0 none
    uint8_t issued = 0;   // starting kit: worth nothing at the terminal

    bool operator==(const GearItem&) const = default;
};

struct Bag {
    uint8_t size = 0;    // entries it gives: 4, 6, ... 16; 0 = no bag
    uint8_t rarity = 0;  // 0 Common, 1 Uncommon, 2 Rare, 3 Epic

    bool valid() const { return size % 2 == 0 && size >= 4 && size <= 16 && rarity < 4; }
    bool operator==(const Bag&) const = default;
};

enum : uint8_t { kItemNone = 0, kItemGear = 1, kItemBag = 2, kItemSupplies = 3 };
enum : uint8_t { kSupplyRation = 0, kSupplyCell = 1 };
inline constexpr uint32_t kMaxSupplyStack = 20;

// One bag entry. Fields of the kinds it is not keep their defaults, so equal items compare equal.
struct Item {
    uint8_t kind = kItemNone;
    GearItem gear;
    Bag bag;
    uint8_t supplyType = 0;
    uint8_t supplyCount = 0;  // 1-20

    // Each gives the default (empty) Item when its argument cannot make an entry.
    static Item fromGear(GearItem g);
    static Item fromBag(Bag b);
    static Item fromSupplies(uint8_t type, uint32_t count);

    uint16_t code() const;  // 0 for anything that cannot travel
    bool operator==(const Item&) const = default;
};

// What a piece grants: absolute health, shield and armour, then fractions (0.015 = +1.5 %).
struct GearStats {
    float health = 0.0f;
    float shield = 0.0f;
    float armour = 0.0f;
    float power = 0.0f;
    float crit = 0.0f;
    float energy = 0.0f;
    float speed = 0.0f;
};

// Name tables; indices are taken as unsigned bytes and wrap.
const char* slotName(int32_t slot);        // mod 5
const char* qualityName(int32_t quality);  // mod 3
const char* affixName(int32_t affix);      // & 7; "" for 0
const char* rarityName(int32_t rarity);    // & 3
const char* debuffName(int32_t index);     // mod 3
const char* wheelPrizeName(int32_t index); // mod 6
const char* supplyName(uint8_t type);      // "Shield cell" for 1, else "Field ration"
std::string gearName(const GearItem& g);   // "" for an empty piece; quality and level not shown
std::string bagName(const Bag& b);         // "" for an invalid bag

GearStats gearStats(const GearItem& g);
float gearScore(const GearItem& g, uint8_t role);  // worth of the piece to a player of that role
int32_t gearSellPrice(const GearItem& g);
int32_t sellPrice(const Item& item);
int32_t bagSizeForLevel(int32_t level);

// Draws once, or twice for an Epic piece (the affix). Quality is kept as given.
GearItem rollGear(Pcg32& rng, int32_t level, uint8_t quality, uint8_t role);

uint16_t gearCode(const GearItem& g);
uint8_t bagCode(const Bag& b);  // the worn bag in a view: 0 for none
GearItem gearFromCode(uint16_t code);
Item itemFromCode(uint16_t code);
Bag bagFromCode(uint8_t code);
