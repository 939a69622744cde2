/*
 * Turns gear, bag and supply records into names, stat blocks, role scores, sell prices and 16-bit
 * codes, and turns codes back into records. The Item factories check their argument and hand back
 * the empty Item when it cannot make an entry, and code() sends each kind to its own layout. Gear
 * codes sit below kBagMark, bag codes between the two marks, and supply codes between kSupplyMark
 * and 0xC000. itemFromCode splits on those same bounds. gearStats builds base values from slot,
 * role and level, scales them by quality and then adds the affix; gearScore and the prices rest on
 * those values.
 */
#include "game/loot.h"

#include <algorithm>

#include "game/terminal.h"

namespace {

constexpr const char* kSlotNames[5] = {"Headgear", "Vest", "Shield Generator", "Pants", "Boots"};
constexpr const char* kQualityNames[3] = {"Basic", "Quality", "Epic"};
constexpr const char* kAffixNames[8] = {"",        "of Vitality",  "of the Barrier", "of Plating",
                                        "of Might", "of Precision", "of Flow",        "of Swiftness"};
constexpr const char* kMadeForPrefixes[3] = {"Striker", "Bulwark", "Medic"};
constexpr const char* kRarityNames[4] = {"Common", "Uncommon", "Rare", "Epic"};
constexpr const char* kBagNames[7] = {"Pouch",           "Satchel",    "Rucksack", "Field Pack",
                                      "Expedition Pack", "Cargo Pack", "Hauler"};
constexpr const char* kDebuffNames[3] = {"WEAKENED", "SLOWED", "EXPOSED"};
constexpr const char* kWheelPrizeNames[6] = {"JACKPOT",      "FRENZY",       "CLOWN GANG",
                                             "BALLOON BOMBS", "SWEET TREATS", "MYSTERY PRIZE"};

constexpr const char* kGearBaseNames[3][5] = {
    {"Visor", "Vest", "Shield Cell", "Trousers", "Boots"},
    {"Helmet", "Plate", "Shield Core", "Legguards", "Greaves"},
    {"Hood", "Coat", "Shield Coil", "Slacks", "Shoes"},
};

// The cast makes a negative index wrap before the modulo: -1 becomes 255, and 255 % 5 = 0 gives
// "Headgear".
constexpr uint32_t asByte(int32_t index) { return static_cast<uint8_t>(index); }

// Code layout of a piece of gear: bits 0-2 slot, 3-4 quality, 5-6 role, 7-10 level, 11-13 extra
// (the affix of an Epic piece, 1 for issued Basic kit). Bits 14-15 stay clear: they mark bags and
// supplies.
constexpr uint16_t kBagMark = 0x4000;
// A supply code is this bit with the count in bits 2-6 and the type in bits 0-1. A count of 20
// needs only five bits.
constexpr uint16_t kSupplyMark = 0x8000;

// A count of 0 is refused, so an empty stack can never become an Item.
bool validSupplies(uint32_t type, uint32_t count) { return type < 2 && count >= 1 && count <= kMaxSupplyStack; }

}  // namespace

// Only the level is checked here. A piece with an out-of-range slot still becomes an Item, and
// gearFromCode later rejects its code.
Item Item::fromGear(GearItem g) {
    Item item;
    if (g.level == 0) return item;
    item.kind = kItemGear;
    item.gear = g;
    return item;
}

Item Item::fromBag(Bag b) {
    Item item;
    if (!b.valid()) return item;
    item.kind = kItemBag;
    item.bag = b;
    return item;
}

// The count is checked while it is still 32 bits wide, so 300 is refused instead of wrapping to 44
// in the byte.
Item Item::fromSupplies(uint8_t type, uint32_t count) {
    Item item;
    if (!validSupplies(type, count)) return item;
    item.kind = kItemSupplies;
    item.supplyType = type;
    item.supplyCount = static_cast<uint8_t>(count);
    return item;
}

// Example: a stack of 20 shield cells (type 1) gives 0x8000 | (20 << 2) | 1 = 0x8051.
uint16_t Item::code() const {
    switch (kind) {
        case kItemGear:
            return gearCode(gear);
        case kItemBag:
            // Example: a Rare size-8 bag has bag byte 0x24, so its item code is 0x4024.
            return bag.valid() ? static_cast<uint16_t>(kBagMark | bagCode(bag)) : uint16_t{0};
        case kItemSupplies:
            if (!validSupplies(supplyType, supplyCount)) return 0;
            return static_cast<uint16_t>(kSupplyMark | (supplyCount << 2) | supplyType);
        default:
            return 0;
    }
}

const char* slotName(int32_t slot) { return kSlotNames[asByte(slot) % 5]; }
const char* qualityName(int32_t quality) { return kQualityNames[asByte(quality) % 3]; }
const char* affixName(int32_t affix) { return kAffixNames[asByte(affix) & 7]; }
const char* rarityName(int32_t rarity) { return kRarityNames[asByte(rarity) & 3]; }
const char* debuffName(int32_t index) { return kDebuffNames[asByte(index) % 3]; }
const char* wheelPrizeName(int32_t index) { return kWheelPrizeNames[asByte(index) % 6]; }
const char* supplyName(uint8_t type) { return type == kSupplyCell ? "Shield cell" : "Field ration"; }

// The % 3 and % 5 keep malformed roles and slots inside the tables. Example: role 1, slot 2, affix
// 2 gives "Bulwark Shield Core of the Barrier".
std::string gearName(const GearItem& g) {
    if (g.level == 0) return {};
    std::string name = kMadeForPrefixes[g.role % 3];
    name += ' ';
    name += kGearBaseNames[g.role % 3][g.slot % 5];
    if (g.affix != 0) {
        name += ' ';
        name += affixName(g.affix);
    }
    return name;
}

std::string bagName(const Bag& b) {
    if (!b.valid()) return {};
    std::string name = rarityName(b.rarity);
    name += ' ';
    // Valid sizes 4 to 16 map to indices 0 to 6, one for each of the seven names. Size 10 gives
    // index 3, "Field Pack".
    name += kBagNames[(b.size - 4) / 2];
    return name;
}

GearStats gearStats(const GearItem& g) {
    GearStats s;
    if (g.level == 0) return s;
    const float L = static_cast<float>(g.level);
    const uint8_t role = g.role;  // any role other than 0 and 1 rates as HEALER
    // A slot of 5 or more grants no base stats, but the affix below is still added.
    switch (g.slot) {
        case 0:
            s.health = 2.0f * L;
            if (role == 0) s.crit = 0.015f * L;
            else if (role == 1) s.armour = 3.0f * L;
            else s.energy = 0.05f * L;
            break;
        case 1:
            if (role == 1) {
                s.health = 9.0f * L;
                s.armour = 4.0f * L;
            } else {
                s.health = 6.0f * L;
                s.armour = 2.0f * L;
                s.power = 0.015f * L;
            }
            break;
        case 2:
            if (role == 1) {
                s.shield = 8.0f * L;
                s.armour = 1.5f * L;
            } else {
                s.shield = 5.0f * L;
                if (role == 0) s.power = 0.01f * L;
                else s.energy = 0.02f * L;
            }
            break;
        case 3:
            if (role == 1) {
                s.health = 6.0f * L;
                s.armour = 3.0f * L;
            } else {
                s.health = 4.0f * L;
                s.armour = 1.5f * L;
                if (role == 0) s.power = 0.005f * L;
                else s.energy = 0.02f * L;
            }
            break;
        case 4:
            s.speed = 0.008f * L;
            if (role == 0) s.crit = 0.005f * L;
            else if (role == 1) s.armour = 1.5f * L;
            else s.energy = 0.02f * L;
            break;
        default:
            break;
    }

    // Any quality value other than 1 or 2 scales like Basic.
    const float factor = g.quality == 2 ? 1.6f : (g.quality == 1 ? 1.3f : 1.0f);
    s.health *= factor;
    s.shield *= factor;
    s.armour *= factor;
    s.power *= factor;
    s.crit *= factor;
    s.energy *= factor;
    s.speed *= factor;

    // The affix sits on top of the quality factor. A hand-made Basic piece with an affix still
    // gets it here, though its code cannot carry it.
    switch (g.affix) {
        case 1: s.health += 4.0f * L; break;
        case 2: s.shield += 4.0f * L; break;
        case 3: s.armour += 2.0f * L; break;
        case 4: s.power += 0.012f * L; break;
        case 5: s.crit += 0.012f * L; break;
        case 6: s.energy += 0.03f * L; break;
        case 7: s.speed += 0.005f * L; break;
        default: break;
    }
    return s;
}

// The weights turn armour and the fractional stats into health-like points. Example: a Basic DPS
// Headgear at level 4 has health 8 and crit 0.06, so it scores 8 + 600 × 0.06 = 44 for a DPS
// player.
float gearScore(const GearItem& g, uint8_t role) {
    if (g.level == 0) return 0.0f;
    const GearStats s = gearStats(g);
    float armourWeight = 1.5f;
    float critWeight = 250.0f;
    float energyWeight = 200.0f;
    if (role == 1) {
        armourWeight = 2.5f;
    } else if (role == 0) {
        critWeight = 600.0f;
        energyWeight = 0.0f;
    }
    return s.health + 0.8f * s.shield + armourWeight * s.armour + 600.0f * s.power + critWeight * s.crit +
           energyWeight * s.energy + 400.0f * s.speed;
}

// The base worth per level is 35 for Basic, 87.5 for Quality (rounded down per piece) and 210 for
// Epic, and the sale pays 30 % of it, at least 1. Example: a Quality piece at level 3 gives 525 /
// 2 = 262, and 786 / 10 = 78 coins.
int32_t gearSellPrice(const GearItem& g) {
    if (g.issued != 0 || g.level == 0) return 0;
    const int32_t level = g.level;
    int32_t base = 35 * level;
    if (g.quality == 1) base = (175 * level) / 2;
    else if (g.quality == 2) base = 210 * level;
    return std::max(1, (3 * base) / 10);
}

int32_t sellPrice(const Item& item) {
    switch (item.kind) {
        case kItemGear:
            return gearSellPrice(item.gear);
        case kItemBag:
            if (!item.bag.valid()) return 1;
            return std::max(1, (3 * bagPrice(item.bag.size, 0)) / 10);
        case kItemSupplies:
            // Two coins per unit, so a full stack of 20 sells for 40.
            return 2 * static_cast<int32_t>(item.supplyCount);
        default:
            return 0;
    }
}

// Levels 1-2 give size 4, 3-4 give 6, and so on up to 9-10, which give 12. Out-of-range levels are
// clamped first.
int32_t bagSizeForLevel(int32_t level) { return 4 + 2 * ((std::clamp(level, 1, 10) - 1) / 2); }

// The slot is drawn before the affix, so an Epic roll takes one draw more from rng than other
// qualities. This changes every later draw from the same generator.
GearItem rollGear(Pcg32& rng, int32_t level, uint8_t quality, uint8_t role) {
    GearItem g;
    g.issued = 0;
    g.affix = 0;
    g.quality = quality;
    g.slot = static_cast<uint8_t>(rng.next() % 5u);
    g.role = role < 3 ? role : 0;
    g.level = static_cast<uint8_t>(std::clamp(level, 1, 10));
    if (quality == 2) g.affix = static_cast<uint8_t>(rng.next() % 7u + 1u);
    return g;
}

// Example: Epic TANK Boots at level 7 with affix 3 gives 4 | 16 | 32 | 896 | 6144 = 0x1BB4. An
// affix on a non-Epic piece and the issued flag on a Quality or Epic piece are not encoded.
uint16_t gearCode(const GearItem& g) {
    if (g.level == 0) return 0;
    uint32_t extra = 0;
    if (g.quality == 2) extra = g.affix;
    else if (g.quality == 0 && g.issued != 0) extra = 1;
    // Each field is cut to its width so that a malformed record cannot spill into the next field
    // or into the bag and supply marks; such a record decodes as no item.
    const uint32_t code = (g.slot & 7u) | ((g.quality & 3u) << 3) | ((g.role & 3u) << 5) | ((g.level & 15u) << 7) |
                          ((extra & 7u) << 11);
    return static_cast<uint16_t>(code);
}

// Rarity goes in the high nibble and half the size in the low one. An Epic size-16 bag gives 0x38.
uint8_t bagCode(const Bag& b) {
    if (!b.valid()) return 0;
    return static_cast<uint8_t>((b.rarity << 4) | (b.size / 2));
}

GearItem gearFromCode(uint16_t code) {
    const GearItem none;
    if (code >= kBagMark) return none;
    const uint32_t slot = code & 7u;
    const uint32_t quality = (code >> 3) & 3u;
    const uint32_t role = (code >> 5) & 3u;
    const uint32_t level = (code >> 7) & 15u;
    const uint32_t extra = (code >> 11) & 7u;
    // An Epic code with extra 0 is accepted and decodes with no affix.
    if (slot >= 5 || level < 1 || level > 10 || quality >= 3 || role >= 3) return none;
    const bool epic = quality == 2;
    const bool issuedKit = quality == 0 && extra == 1;
    if (extra != 0 && !epic && !issuedKit) return none;

    GearItem g;
    g.slot = static_cast<uint8_t>(slot);
    g.quality = static_cast<uint8_t>(quality);
    g.role = static_cast<uint8_t>(role);
    g.level = static_cast<uint8_t>(level);
    g.affix = epic ? static_cast<uint8_t>(extra) : uint8_t{0};
    g.issued = issuedKit ? 1 : 0;
    return g;
}

Item itemFromCode(uint16_t code) {
    if (code < kBagMark) return Item::fromGear(gearFromCode(code));
    if (code < kSupplyMark) {
        // This rejects bag codes that have any of bits 8-13 set.
        if (code - kBagMark > 255) return Item{};
        return Item::fromBag(bagFromCode(static_cast<uint8_t>(code & 0xffu)));
    }
    // Codes with both marks set decode as no item.
    if (code < 0xC000) {
        // Bit 1 would be a third supply type; bits 7-13 are beyond the largest count.
        if ((code & 0x3F82u) != 0) return Item{};
        return Item::fromSupplies(static_cast<uint8_t>(code & 3u), (code >> 2) & 31u);
    }
    return Item{};
}

// A nibble of 2 to 8 gives a size of 4 to 16. A code above 63 would mean a rarity of 4 or more.
// Example: 0x24 gives size 8, rarity 2.
Bag bagFromCode(uint8_t code) {
    const uint32_t nibble = code & 15u;
    if (code > 63 || nibble < 2 || nibble > 8) return Bag{};
    return Bag{static_cast<uint8_t>(2 * nibble), static_cast<uint8_t>(code >> 4)};
}
