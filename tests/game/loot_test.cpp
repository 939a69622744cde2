/*
 * Tests for the loot module, covering how items pack into 16-bit codes and bags into byte codes,
 * how invalid codes and records are refused, and the name tables, stats, role scores, sell prices,
 * bag sizes and random gear rolls. Two helpers feed the tests: allValidItems lists every record
 * the code rules accept, and gear builds a GearItem from explicit fields. The exhaustive
 * round-trip test depends on that list being complete, since every 16-bit code not produced from
 * it must decode to an empty Item. The roll tests copy a Pcg32 and replay its draws by hand, so
 * they pin both the values drawn and how many draws happen.
 */
#include "game/loot.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Every record that can travel as a code, built field by field from the record rules rather than
// from the code layout.
std::vector<Item> allValidItems() {
    std::vector<Item> items;
    for (uint8_t slot = 0; slot < 5; ++slot)
        for (uint8_t role = 0; role < 3; ++role)
            for (uint8_t level = 1; level <= 10; ++level) {
                GearItem g;
                g.slot = slot;
                g.role = role;
                g.level = level;
                // Basic pieces (quality 0) appear twice, with issued clear and set; a Quality
                // piece appears once; an Epic piece appears once for each affix 0 to 7. That gives
                // 11 records per slot, role and level.
                g.quality = 0;
                items.push_back(Item::fromGear(g));
                g.issued = 1;
                items.push_back(Item::fromGear(g));
                // Issued is cleared before the Quality piece because an issued bit on a non-Basic
                // piece is a refused code.
                g.issued = 0;
                g.quality = 1;
                items.push_back(Item::fromGear(g));
                g.quality = 2;
                for (uint8_t affix = 0; affix < 8; ++affix) {
                    g.affix = affix;
                    items.push_back(Item::fromGear(g));
                }
            }
    // Seven even sizes from 4 to 16 times four rarities gives the 28 bag records.
    for (uint8_t size = 4; size <= 16; size += 2)
        for (uint8_t rarity = 0; rarity < 4; ++rarity) items.push_back(Item::fromBag(Bag{size, rarity}));
    // Two supply types times counts 1 to 20 gives 40 stacks.
    for (uint8_t type = 0; type < 2; ++type)
        for (uint32_t count = 1; count <= 20; ++count) items.push_back(Item::fromSupplies(type, count));
    return items;
}

// Parameters come in the order slot, quality, role, level; affix and issued default to 0.
GearItem gear(uint8_t slot, uint8_t quality, uint8_t role, uint8_t level, uint8_t affix = 0, uint8_t issued = 0) {
    GearItem g;
    g.slot = slot;
    g.quality = quality;
    g.role = role;
    g.level = level;
    g.affix = affix;
    g.issued = issued;
    return g;
}

}  // namespace

TEST(LootCodes, EveryCodeRoundTripsOrIsRefused) {
    const std::vector<Item> valid = allValidItems();
    // 5 slots x 3 roles x 10 levels x (2 Basic + 1 Quality + 8 Epic), 7 x 4 bags, 2 x 20 stacks.
    ASSERT_EQ(valid.size(), 1650u + 28u + 40u);

    // The set is keyed by uint32_t so the full-range loop below can look it up with its 32-bit
    // counter.
    std::set<uint32_t> validCodes;
    for (const Item& item : valid) {
        ASSERT_NE(item.kind, kItemNone);
        const uint16_t code = item.code();
        // Code 0 is reserved for refusal, since encoders return 0 for anything invalid.
        ASSERT_NE(code, 0u);
        // No two valid records may map to the same code, or decoding could not be exact.
        EXPECT_TRUE(validCodes.insert(code).second) << "two items share code " << code;
        EXPECT_EQ(itemFromCode(code), item) << "code " << code;
        if (item.kind == kItemGear) {
            EXPECT_EQ(gearFromCode(code), item.gear);
            EXPECT_EQ(gearCode(item.gear), code);
        }
    }

    const Item none;
    const GearItem noGear;
    // The counter is 32-bit because a 16-bit counter could never exceed 0xffff and the loop would
    // not end.
    for (uint32_t c = 0; c <= 0xffff; ++c) {
        const uint16_t code = static_cast<uint16_t>(c);
        const Item item = itemFromCode(code);
        if (validCodes.count(c)) {
            ASSERT_EQ(item.code(), code);
        } else {
            ASSERT_EQ(item, none) << "code " << c << " should be refused";
        }
        // gearFromCode must give an empty GearItem for any code that does not decode as gear,
        // including bag and supply codes.
        const GearItem g = gearFromCode(code);
        if (item.kind == kItemGear) {
            ASSERT_EQ(g, item.gear);
        } else {
            ASSERT_EQ(g, noGear) << "code " << c;
        }
    }
}

// Of the 256 byte values exactly 28 decode to a valid bag, matching the 7 sizes by 4 rarities, and
// each re-encodes to its own byte.
TEST(LootCodes, BagBytesRoundTripOrAreRefused) {
    int validCount = 0;
    for (uint32_t b = 0; b < 256; ++b) {
        const Bag bag = bagFromCode(static_cast<uint8_t>(b));
        if (bag.valid()) {
            ++validCount;
            EXPECT_EQ(bagCode(bag), b);
        } else {
            EXPECT_EQ(bag, Bag{}) << "byte " << b;
        }
    }
    EXPECT_EQ(validCount, 28);
    // bagCode returns 0 for any bag it cannot encode.
    EXPECT_EQ(bagCode(Bag{}), 0u);        // no bag worn
    EXPECT_EQ(bagCode(Bag{5, 0}), 0u);    // odd size
    EXPECT_EQ(bagCode(Bag{18, 0}), 0u);   // too large
    EXPECT_EQ(bagCode(Bag{8, 4}), 0u);    // rarity out of range
}

// The expected hex values pin the exact layout, so any change to the packing breaks these checks.
TEST(LootCodes, KnownCodesAndRejections) {
    EXPECT_EQ(gearCode(gear(1, 0, 0, 1, 0, 1)), 0x0881u);  // issued Basic DPS Vest, level 1
    EXPECT_EQ(Item::fromBag(Bag{8, 2}).code(), 0x4024u);   // Rare Rucksack
    EXPECT_EQ(Item::fromSupplies(kSupplyCell, 5).code(), 0x8015u);
    EXPECT_EQ(itemFromCode(0x8050), Item::fromSupplies(kSupplyRation, 20));
    EXPECT_EQ(itemFromCode(0x4008), Item::fromBag(Bag{16, 0}));  // Common Hauler

    // Refused codes: each breaks exactly one rule of an otherwise valid code (mostly 0x0881).
    const uint16_t refused[] = {
        0x0801,           // level 0
        0x0881 | 0x0580,  // level 11
        0x0780 | 0x0001,  // level 15
        0x0885,           // slot 5
        0x0887,           // slot 7
        0x0899,           // quality 3
        0x08e1,           // role 3
        0x0889,           // issued bit on a Quality piece
        0x1081,           // extra 2 on a Basic piece
        0x8000, 0x8001,   // count 0
        0x8052,           // bit 1 set
        0x8054,           // count 21
        0x8080 | 0x0004,  // a stray bit above the count
        0x4001, 0x4009, 0x400f, 0x4040, 0x4100,  // bag nibbles 1, 9, 15; bytes above 63 or 255
        0xC000, 0xffff,
    };
    // Each refused code must decode to a completely empty Item, not a partly filled one.
    for (uint16_t c : refused) EXPECT_EQ(itemFromCode(c), Item{}) << std::hex << c;

    // An Epic piece keeps any affix in the extra bits; a hand-made Basic affix is dropped on the wire.
    EXPECT_EQ(gearFromCode(0x0091 | 0x3800).affix, 7);
    const GearItem handMade = gear(0, 0, 0, 2, 3);
    // The Basic record carries affix 3, but encoding drops it, so decoding its code gives affix 0.
    EXPECT_EQ(gearFromCode(gearCode(handMade)).affix, 0);
    EXPECT_EQ(gearCode(GearItem{}), 0u);
}

// Each field is out of range here and the level runs up to 255, so the test checks that gearCode
// keeps wide values out of the top two bits. Bag codes start at 0x4000 and supply codes at 0x8000.
TEST(LootCodes, MalformedRecordsNeverForgeAnotherKind) {
    // Out-of-range fields of a hand-made record must not spill into the bag or supply marks.
    for (uint32_t level = 1; level < 256; ++level) {
        const uint16_t code = gearCode(gear(7, 3, 3, static_cast<uint8_t>(level), 7, 1));
        EXPECT_LT(code, 0x4000u);
        EXPECT_EQ(itemFromCode(code), Item{});
    }
    // Supply records built by hand with type 2, or with count 40, must encode to 0 rather than to
    // a wrapped value.
    Item stack;
    stack.kind = kItemSupplies;
    stack.supplyType = 2;
    stack.supplyCount = 3;
    EXPECT_EQ(stack.code(), 0u);
    stack.supplyType = 0;
    stack.supplyCount = 40;
    EXPECT_EQ(stack.code(), 0u);
}

TEST(LootRecords, ConstructorsRefuseWhatCannotBeAnEntry) {
    EXPECT_EQ(Item::fromGear(GearItem{}), Item{});
    EXPECT_EQ(Item::fromBag(Bag{3, 0}), Item{});
    EXPECT_EQ(Item::fromSupplies(2, 1), Item{});
    EXPECT_EQ(Item::fromSupplies(0, 0), Item{});
    EXPECT_EQ(Item::fromSupplies(0, 21), Item{});
    // The count 261 would become the valid count 5 if it were cut to a byte first, so refusing it
    // shows the full value is checked.
    EXPECT_EQ(Item::fromSupplies(0, 256 + 5), Item{});  // not cut to a byte first
    const Item item = Item::fromSupplies(1, 20);
    EXPECT_EQ(item.kind, kItemSupplies);
    EXPECT_EQ(item.supplyCount, 20);
    // A supply item leaves its gear member empty.
    EXPECT_EQ(item.gear, GearItem{});
}

TEST(LootNames, TablesAndComposedNames) {
    // An Epic piece's name has the role and slot words followed by the affix phrase; the Basic and
    // Quality names below have no affix part.
    EXPECT_EQ(gearName(gear(4, 2, 2, 3, 6)), "Medic Shoes of Flow");
    EXPECT_EQ(gearName(gear(2, 1, 1, 10)), "Bulwark Shield Core");
    EXPECT_EQ(gearName(gear(0, 0, 0, 1)), "Striker Visor");
    EXPECT_EQ(gearName(GearItem{}), "");
    EXPECT_EQ(bagName(Bag{8, 2}), "Rare Rucksack");
    EXPECT_EQ(bagName(Bag{16, 3}), "Epic Hauler");
    EXPECT_EQ(bagName(Bag{12, 1}), "Uncommon Expedition Pack");
    EXPECT_EQ(bagName(Bag{}), "");
    EXPECT_EQ(bagName(Bag{7, 0}), "");
    EXPECT_STREQ(supplyName(7), "Field ration");
    EXPECT_STREQ(supplyName(1), "Shield cell");
    EXPECT_STREQ(slotName(8), "Pants");
    EXPECT_STREQ(slotName(256 + 2), "Shield Generator");  // taken as a byte
    EXPECT_STREQ(qualityName(5), "Epic");
    EXPECT_STREQ(affixName(0), "");
    EXPECT_STREQ(affixName(9), "of Vitality");
    EXPECT_STREQ(rarityName(6), "Rare");
    EXPECT_STREQ(debuffName(4), "SLOWED");
    // Following the rule stated below, 11 mod 6 = 5 selects this prize.
    EXPECT_STREQ(wheelPrizeName(11), "MYSTERY PRIZE");
    EXPECT_STREQ(wheelPrizeName(-1), "BALLOON BOMBS");  // byte 255, 255 mod 6 = 3
}

TEST(LootStats, GearStatsFollowSlotRoleQualityAndAffix) {
    // The seven values in each brace list fill GearStats members in declaration order.
    struct Case {
        GearItem g;
        GearStats want;
    };
    // Stats scale with level. For example, a Basic role-0 slot-0 piece gives health 10 and crit
    // 0.075 at level 5 and health 20 and crit 0.15 at level 10.
    const Case cases[] = {
        {gear(1, 2, 1, 10, 3), {144.0f, 0, 84.0f, 0, 0, 0, 0}},  // TANK Vest, Epic, of Plating
        {gear(0, 0, 0, 5), {10.0f, 0, 0, 0, 0.075f, 0, 0}},
        {gear(0, 1, 2, 5), {13.0f, 0, 0, 0, 0, 0.325f, 0}},
        {gear(2, 0, 1, 4), {0, 32.0f, 6.0f, 0, 0, 0, 0}},
        {gear(2, 0, 0, 2, 0), {0, 10.0f, 0, 0.02f, 0, 0, 0}},
        {gear(3, 0, 2, 2), {8.0f, 0, 3.0f, 0, 0, 0.04f, 0}},
        {gear(4, 0, 1, 10), {0, 0, 15.0f, 0, 0, 0, 0.08f}},
        {gear(4, 2, 0, 10, 7), {0, 0, 0, 0, 0.08f, 0, 0.128f + 0.05f}},
        {gear(1, 0, 0, 3, 1), {18.0f + 12.0f, 0, 6.0f, 0.045f, 0, 0, 0}},  // hand-made Basic affix still counts
        {gear(5, 2, 0, 10, 2), {0, 40.0f, 0, 0, 0, 0, 0}},                // no base stats, affix only
        {GearItem{}, {}},
    };
    for (const Case& c : cases) {
        const GearStats s = gearStats(c.g);
        // The trace labels any failed comparison with the piece's name and level.
        SCOPED_TRACE(gearName(c.g) + " level " + std::to_string(c.g.level));
        EXPECT_FLOAT_EQ(s.health, c.want.health);
        EXPECT_FLOAT_EQ(s.shield, c.want.shield);
        EXPECT_FLOAT_EQ(s.armour, c.want.armour);
        EXPECT_FLOAT_EQ(s.power, c.want.power);
        EXPECT_FLOAT_EQ(s.crit, c.want.crit);
        EXPECT_FLOAT_EQ(s.energy, c.want.energy);
        EXPECT_FLOAT_EQ(s.speed, c.want.speed);
    }
}

// Weights depend on the scoring role. Crit counts 600 per unit for role 0 and 250 for role 1, and
// energy scores nothing for role 0.
TEST(LootStats, ScoresWeighStatsByRole) {
    const GearItem visor = gear(0, 0, 0, 10);  // health 20, crit 0.15
    EXPECT_FLOAT_EQ(gearScore(visor, 0), 20.0f + 600.0f * 0.15f);
    EXPECT_FLOAT_EQ(gearScore(visor, 1), 20.0f + 250.0f * 0.15f);
    const GearItem hood = gear(0, 0, 2, 10);  // health 20, energy 0.5
    EXPECT_FLOAT_EQ(gearScore(hood, 0), 20.0f);
    EXPECT_FLOAT_EQ(gearScore(hood, 2), 20.0f + 200.0f * 0.5f);
    // An out-of-range role 9 scores the same as role 2.
    EXPECT_FLOAT_EQ(gearScore(hood, 9), gearScore(hood, 2));
    const GearItem plate = gear(1, 0, 1, 10);  // health 90, armour 40
    EXPECT_FLOAT_EQ(gearScore(plate, 1), 90.0f + 2.5f * 40.0f);
    EXPECT_FLOAT_EQ(gearScore(plate, 0), 90.0f + 1.5f * 40.0f);
    const GearItem core = gear(2, 0, 1, 10);  // shield 80, armour 15
    EXPECT_FLOAT_EQ(gearScore(core, 2), 0.8f * 80.0f + 1.5f * 15.0f);
    const GearItem boots = gear(4, 0, 1, 10);  // speed 0.08, armour 15
    EXPECT_FLOAT_EQ(gearScore(boots, 1), 2.5f * 15.0f + 400.0f * 0.08f);
    EXPECT_EQ(gearScore(GearItem{}, 0), 0.0f);
}

TEST(LootPrices, SellPrices) {
    struct Case {
        Item item;
        int32_t want;
    };
    // Issued pieces sell for 0 at any quality, and an Item with no kind sells for 0.
    const Case cases[] = {
        {Item::fromGear(gear(0, 0, 0, 1)), 10},
        {Item::fromGear(gear(0, 1, 0, 1)), 26},   // (175 / 2) = 87 -> 26
        {Item::fromGear(gear(0, 1, 0, 3)), 78},   // 262 -> 78
        {Item::fromGear(gear(0, 2, 0, 10)), 630},
        {Item::fromGear(gear(0, 3, 0, 2)), 21},   // unknown quality counts as Basic
        {Item::fromGear(gear(1, 0, 0, 1, 0, 1)), 0},
        {Item::fromGear(gear(1, 2, 0, 10, 4, 1)), 0},  // issued, whatever its quality
        {Item::fromBag(Bag{4, 3}), 3},
        {Item::fromBag(Bag{6, 0}), 18},
        {Item::fromBag(Bag{8, 2}), 75},
        {Item::fromBag(Bag{10, 0}), 360},
        {Item::fromBag(Bag{12, 1}), 900},
        {Item::fromBag(Bag{14, 0}), 1350},
        {Item::fromBag(Bag{16, 3}), 1800},
        {Item::fromSupplies(0, 7), 14},
        {Item::fromSupplies(1, 20), 40},
        {Item{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sellPrice(c.item), c.want) << std::hex << c.item.code();

    Item badBag;
    badBag.kind = kItemBag;
    badBag.bag = Bag{5, 0};
    // A bag with an odd size still gets a price of 1 rather than 0.
    EXPECT_EQ(sellPrice(badBag), 1);
    Item unknown;
    unknown.kind = 9;
    // A kind value outside the known kinds sells for nothing.
    EXPECT_EQ(sellPrice(unknown), 0);
    EXPECT_EQ(gearSellPrice(GearItem{}), 0);
}

TEST(LootPrices, BagSizeForLevel) {
    const int32_t levels[] = {-5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1000};
    // Read pairwise, levels 2 and below give 4, then each step of two levels adds 2, and the size
    // stops at 12 from level 9 up.
    const int32_t sizes[] = {4, 4, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 12, 12};
    for (size_t i = 0; i < std::size(levels); ++i) EXPECT_EQ(bagSizeForLevel(levels[i]), sizes[i]) << levels[i];
}

TEST(LootRoll, DrawsSlotThenAffixOnlyForEpic) {
    for (uint64_t seed = 0; seed < 2000; ++seed) {
        for (uint8_t quality = 0; quality < 4; ++quality) {
            Pcg32 rng(seed, 11u);
            // The copy replays the draws rollGear should make: one for the slot, then one for the
            // affix only on Epic.
            Pcg32 mirror = rng;
            const GearItem g = rollGear(rng, 4, quality, 1);
            ASSERT_EQ(g.slot, mirror.next() % 5u);
            if (quality == 2) {
                ASSERT_EQ(g.affix, mirror.next() % 7u + 1u);
            } else {
                ASSERT_EQ(g.affix, 0);
            }
            // Matching state proves rollGear made no extra draw, for example an affix draw for
            // quality 3.
            ASSERT_EQ(rng.state, mirror.state) << "quality " << int(quality) << " drew the wrong number of times";
            ASSERT_EQ(g.quality, quality);
            ASSERT_EQ(g.issued, 0);
            ASSERT_EQ(g.level, 4);
            ASSERT_EQ(g.role, 1);
        }
    }
}

TEST(LootRoll, ClampsLevelAndRoleAndCoversEverySlotAndAffix) {
    struct Case {
        int32_t level;
        uint8_t role;
        uint8_t wantLevel;
        uint8_t wantRole;
    };
    // Levels clamp to 1 through 10, and a role above 2 becomes 0. For example, level -7 with role
    // 3 gives level 1 and role 0.
    const Case cases[] = {{0, 5, 1, 0}, {-7, 3, 1, 0}, {14, 2, 10, 2}, {10, 0, 10, 0}, {1, 1, 1, 1}};
    Pcg32 rng(99u, 7u);
    for (const Case& c : cases) {
        const GearItem g = rollGear(rng, c.level, 2, c.role);
        EXPECT_EQ(g.level, c.wantLevel);
        EXPECT_EQ(g.role, c.wantRole);
    }

    int slots[5] = {};
    int affixes[8] = {};
    const int rolls = 70000;
    for (int i = 0; i < rolls; ++i) {
        const GearItem g = rollGear(rng, 5, 2, 0);
        ++slots[g.slot];
        ++affixes[g.affix];
        // Every rolled piece must survive encoding and decoding unchanged.
        ASSERT_EQ(itemFromCode(Item::fromGear(g).code()).gear, g);
    }
    EXPECT_EQ(affixes[0], 0);
    // Expected counts are 14000 per slot and 10000 per affix, with 1400 tolerance for each.
    for (int s = 0; s < 5; ++s) EXPECT_NEAR(slots[s], rolls / 5, rolls / 50) << "slot " << s;
    for (int a = 1; a < 8; ++a) EXPECT_NEAR(affixes[a], rolls / 7, rolls / 50) << "affix " << a;
}

TEST(LootRoll, RecordedSequence) {
    // A fixed run of rolls of every quality; a reordered or extra draw changes it.
    Pcg32 rng(0x5eed1234u, 77u);
    testing_support::Digest digest;
    for (int i = 0; i < 200; ++i) {
        const uint8_t quality = static_cast<uint8_t>(i % 3);
        // Levels 0 to 11 and roles 0 to 3 pass through the clamping paths, and all three qualities
        // are covered.
        const GearItem g = rollGear(rng, i % 12, quality, static_cast<uint8_t>(i % 4));
        digest.add(gearCode(g));
    }
    // Adding one more draw after the loop pins the total number of draws, not just the codes
    // produced.
    digest.add(rng.next());
    EXPECT_EQ(digest.value(), 5205534621779403795u);
}
