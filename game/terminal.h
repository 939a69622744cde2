#pragma once
// The supply terminal's stock. Nothing of it is stored: client and server recompute the same list
// from the level seed, the level, the buyer's role and the bag price flag, and a purchase names an
// offer by its index in that list.
#include <cstdint>
#include <vector>

#include "game/loot.h"

enum ShopOfferKind : uint8_t {
    kOfferGear = 0,
    kOfferFullHeal = 1,
    kOfferAmmo = 2,
    kOfferStatUp = 3,
    kOfferRation = 4,
    kOfferCell = 5,
    kOfferBag = 6,
};

struct ShopOffer {
    uint8_t kind = kOfferGear;
    GearItem gear;        // kind 0 only
    Bag bag;              // kind 6 only
    uint8_t variant = 0;  // kind 3: stat-up index 0-4
    int32_t price = 0;    // coins
    uint8_t once = 0;     // one purchase per player per level (bit = offer index)

    bool operator==(const ShopOffer&) const = default;
};

// Bag prices by size 4, 6, ... 16 (padded to eight). Row 0 applies when the bag price flag is set,
// row 1 otherwise; row 1 is also what a bag sells back for, scaled down.
inline constexpr int32_t kBagPrices[2][8] = {
    {20, 150, 600, 9000, 30000, 45000, 60000, 0},
    {10, 60, 250, 1200, 3000, 4500, 6000, 0},
};

// Price of a bag of the given size; 0 for a size no bag has.
int32_t bagPrice(uint8_t size, uint8_t dearPrices);

std::vector<ShopOffer> shopStock(uint32_t levelSeed, int32_t level, uint8_t role, uint8_t bagPriceFlag);
