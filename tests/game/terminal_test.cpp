/*
 * Tests shopStock, which builds a terminal's offer list from a seed, a level, a role and a flag,
 * together with gearSellPrice, bagPrice and bagName. The checks pin the layout of the list: five
 * gear offers, then offers of kinds 1 to 5, then a bag offer in the cases tested from level 3 up.
 * They pin the prices at each level, including saturation at the i32 limits for extreme levels.
 * They also check that the seed changes only the variant of the stat-up offer.
 */
#include "game/terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Expected kind, price and once flag of one offer, compared in order by expectStock.
struct Expect {
    uint8_t kind;
    int32_t price;
    uint8_t once;
};

void expectStock(const std::vector<ShopOffer>& stock, const std::vector<Expect>& want) {
    // An ASSERT inside this void helper returns only from the helper, so the calling test goes on
    // after a size mismatch.
    ASSERT_EQ(stock.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(stock[i].kind, want[i].kind) << "offer " << i;
        EXPECT_EQ(stock[i].price, want[i].price) << "offer " << i;
        EXPECT_EQ(stock[i].once, want[i].once) << "offer " << i;
    }
}

}  // namespace

TEST(Terminal, LevelOneStock) {
    const auto stock = shopStock(1234u, 1, 2, 0);
    expectStock(stock, {{0, 35, 1}, {0, 35, 1}, {0, 35, 1}, {0, 35, 1}, {0, 35, 1},
                        {1, 8, 0}, {2, 10, 0}, {3, 100, 1}, {4, 6, 0}, {5, 6, 0}});
    for (uint8_t slot = 0; slot < 5; ++slot) {
        GearItem want;
        want.slot = slot;
        want.role = 2;
        want.level = 1;
        // Each gear offer is a default GearItem with only slot, role and level set, and it carries
        // no bag.
        EXPECT_EQ(stock[slot].gear, want);
        EXPECT_EQ(stock[slot].bag, Bag{});
    }
    // Offers that are not gear carry an empty GearItem.
    for (size_t i = 5; i < stock.size(); ++i) EXPECT_EQ(stock[i].gear, GearItem{});
}

TEST(Terminal, BagsAndPricesByLevel) {
    struct Case {
        int32_t level;
        uint8_t flag;
        size_t count;
        Bag bag;
        int32_t bagPrice;
        int32_t statUpPrice;
        int32_t gearPrice;
    };
    // Gear costs 35 per level (70 at level 2, 315 at level 9) but stops at 350 because gear level
    // is clamped to 10; level 0 sells level-1 gear at 35. The flag changes only the bag price, for
    // example 60 to 150 at level 3.
    const Case cases[] = {
        {2, 0, 10, {}, 0, 250, 70},
        {3, 0, 11, {6, 0}, 60, 450, 105},
        {3, 1, 11, {6, 0}, 150, 450, 105},
        {5, 0, 11, {8, 2}, 250, 1000, 175},
        {5, 1, 11, {8, 2}, 600, 1000, 175},
        {7, 0, 11, {10, 2}, 1200, 1750, 245},
        {9, 0, 11, {12, 2}, 3000, 2700, 315},
        {9, 1, 11, {12, 2}, 30000, 2700, 315},
        {12, 0, 11, {12, 2}, 3000, 4500, 350},
        {0, 0, 10, {}, 0, 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " flag " + std::to_string(c.flag));
        const auto stock = shopStock(77u, c.level, 0, c.flag);
        ASSERT_EQ(stock.size(), c.count);
        EXPECT_EQ(stock[7].price, c.statUpPrice);
        EXPECT_EQ(stock[0].price, c.gearPrice);
        EXPECT_EQ(stock[0].gear.level, std::clamp(c.level, 1, 10));
        // The terminal sells Basic gear at its base value; it buys it back at 30 %.
        EXPECT_EQ(gearSellPrice(stock[0].gear), std::max(1, 3 * c.gearPrice / 10));
        if (c.count == 11) {
            EXPECT_EQ(stock[10].kind, kOfferBag);
            EXPECT_EQ(stock[10].bag, c.bag);
            EXPECT_EQ(stock[10].price, c.bagPrice);
            EXPECT_EQ(stock[10].once, 1);
        }
    }
    EXPECT_EQ(bagName(shopStock(1u, 12, 0, 0)[10].bag), "Rare Expedition Pack");
}

TEST(Terminal, LevelsOutsidePlay) {
    const auto low = shopStock(5u, -3, 1, 0);
    ASSERT_EQ(low.size(), 10u);
    EXPECT_EQ(low[0].gear.level, 1);
    EXPECT_EQ(low[0].price, 35);
    EXPECT_EQ(low[5].price, -24);  // a negative price; the buy command refuses it
    EXPECT_EQ(low[6].price, -30);
    EXPECT_EQ(low[8].price, 6);
    EXPECT_EQ(low[9].price, 6);

    // Far levels hold their prices to the i32 range instead of overflowing.
    const auto high = shopStock(5u, INT32_MAX, 1, 1);
    ASSERT_EQ(high.size(), 11u);
    // At INT32_MAX the stat-up offer and offer 5 saturate at INT32_MAX, while gear stays at 350
    // since its level is clamped to 10.
    EXPECT_EQ(high[7].price, INT32_MAX);
    EXPECT_EQ(high[5].price, INT32_MAX);
    EXPECT_EQ(high[0].price, 350);
    const auto lowest = shopStock(5u, INT32_MIN, 1, 1);
    // At the lowest level, offer 5 saturates at INT32_MIN instead.
    EXPECT_EQ(lowest[5].price, INT32_MIN);
    EXPECT_EQ(lowest[7].price, INT32_MAX);  // (L)(L + 3) is positive
}

TEST(Terminal, RolesOutOfRangeStockDpsGear) {
    for (uint8_t role : {0, 1, 2, 3, 200}) {
        const auto stock = shopStock(9u, 4, role, 0);
        // Roles 0 to 2 pass through unchanged; 3 and above fall back to role 0.
        for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(stock[slot].gear.role, role < 3 ? role : 0);
    }
}

TEST(Terminal, SeedChangesOnlyTheStatUpVariant) {
    int seen[5] = {};
    const int32_t level = 6;
    const auto reference = shopStock(0u, level, 1, 0);
    for (uint32_t seed = 0; seed < 500; ++seed) {
        auto stock = shopStock(seed, level, 1, 0);
        ASSERT_EQ(stock, shopStock(seed, level, 1, 0));
        // Once the reference variant is put back, the whole stock equals the seed-0 stock, so
        // nothing but this variant depends on the seed.
        ASSERT_EQ(stock[7].variant, mixSeed(seed, level + 20745) % 5u);
        ++seen[stock[7].variant];
        stock[7].variant = reference[7].variant;
        ASSERT_EQ(stock, reference);
    }
    // 500 seeds over five variants give about 100 each; requiring more than 60 of each catches a
    // stuck or heavily skewed variant.
    for (int v = 0; v < 5; ++v) EXPECT_GT(seen[v], 60) << "stat-up " << v;
    for (const ShopOffer& offer : reference) {
        if (offer.kind != kOfferStatUp) {
            EXPECT_EQ(offer.variant, 0);
        }
    }
}

TEST(Terminal, BagPriceTable) {
    EXPECT_EQ(bagPrice(4, 0), 10);
    EXPECT_EQ(bagPrice(16, 0), 6000);
    // At size 16, rarity 1 costs ten times rarity 0; sizes 0, 5 and 18 below price at 0.
    EXPECT_EQ(bagPrice(16, 1), 60000);
    EXPECT_EQ(bagPrice(10, 7), 9000);
    EXPECT_EQ(bagPrice(0, 0), 0);
    EXPECT_EQ(bagPrice(5, 0), 0);
    EXPECT_EQ(bagPrice(18, 1), 0);
}
