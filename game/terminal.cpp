#include "game/terminal.h"

#include <algorithm>
#include <limits>

#include "game/random.h"

namespace {

// Prices grow with the level and the stat-up's quadratically; a level far outside play must not
// overflow, so they are computed wide and held to the i32 range.
int32_t clampPrice(int64_t price) {
    return static_cast<int32_t>(std::clamp<int64_t>(price, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t bagPrice(uint8_t size, uint8_t dearPrices) {
    const Bag probe{size, 0};
    if (!probe.valid()) return 0;
    return kBagPrices[dearPrices != 0 ? 0 : 1][(size - 4) / 2];
}

std::vector<ShopOffer> shopStock(uint32_t levelSeed, int32_t level, uint8_t role, uint8_t bagPriceFlag) {
    const int32_t lc = std::clamp(level, 1, 10);
    const int64_t l = level;
    std::vector<ShopOffer> stock;
    stock.reserve(11);

    for (uint8_t slot = 0; slot < kGearSlotCount; ++slot) {
        ShopOffer offer;
        offer.kind = kOfferGear;
        offer.gear.slot = slot;
        offer.gear.quality = 0;
        offer.gear.role = role < 3 ? role : 0;
        offer.gear.level = static_cast<uint8_t>(lc);
        offer.price = 35 * lc;
        offer.once = 1;
        stock.push_back(offer);
    }

    ShopOffer heal;
    heal.kind = kOfferFullHeal;
    heal.price = clampPrice(8 * l);
    stock.push_back(heal);

    ShopOffer ammo;
    ammo.kind = kOfferAmmo;
    ammo.price = clampPrice(10 * l);
    stock.push_back(ammo);

    ShopOffer statUp;
    statUp.kind = kOfferStatUp;
    // Unsigned addition: the same value as the signed sum wherever that one is defined.
    statUp.variant = static_cast<uint8_t>(mixSeed(levelSeed, static_cast<uint32_t>(level) + 20745u) % 5u);
    // Past a million the product is far beyond the i32 range either way; bounding the factor
    // first keeps the 64-bit product itself from overflowing.
    const int64_t lq = std::clamp<int64_t>(l, -1000000, 1000000);
    statUp.price = clampPrice(25 * lq * (lq + 3));
    statUp.once = 1;
    stock.push_back(statUp);

    const int32_t supplyPrice = clampPrice(6 * std::max<int64_t>(l, 1));
    ShopOffer ration;
    ration.kind = kOfferRation;
    ration.price = supplyPrice;
    stock.push_back(ration);

    ShopOffer cell;
    cell.kind = kOfferCell;
    cell.price = supplyPrice;
    stock.push_back(cell);

    const int32_t bagSize = bagSizeForLevel(level);
    if (bagSize > 4) {
        ShopOffer bag;
        bag.kind = kOfferBag;
        bag.bag.size = static_cast<uint8_t>(bagSize);
        bag.bag.rarity = bagSize > 6 ? 2 : 0;
        bag.price = bagPrice(bag.bag.size, bagPriceFlag);
        bag.once = 1;
        stock.push_back(bag);
    }
    return stock;
}
