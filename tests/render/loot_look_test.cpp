/*
 * Checks how loot looks and reads. lootColor and bagRarityColor map an item's kind, quality,
 * rarity or supply type to fixed colours, lootLabel joins a name with its count, slots or level,
 * and itemLook derives body colour, trim, style and tier from a piece's gearCode. The tests pin
 * exact values, the tier steps, the empty look at level 0, and that every palette entry can occur.
 */
#include "render/loot_look.h"

#include <gtest/gtest.h>

namespace {

// affix defaults to 0, so most cases leave it out.
GearItem gear(uint8_t slot, uint8_t quality, uint8_t role, uint8_t level, uint8_t affix = 0) {
    GearItem g;
    g.slot = slot;
    g.quality = quality;
    g.role = role;
    g.level = level;
    g.affix = affix;
    return g;
}

}  // namespace

TEST(LootLook, ColoursByKindQualityRarityAndSupply) {
    struct Case {
        Item item;
        Color expected;
    };
    // Gear takes column 0 of its quality's row in the body palette below; a rarity-2 bag shares
    // the quality-1 colour.
    const Case cases[] = {
        {Item::fromGear(gear(1, 0, 0, 3)), 0xFF6EDB4Du},
        {Item::fromGear(gear(1, 1, 0, 3)), 0xFFFFA34Du},
        {Item::fromGear(gear(1, 2, 0, 3, 1)), 0xFFFF7BC0u},
        {Item::fromBag(Bag{8, 2}), 0xFFFFA34Du},
        {Item::fromSupplies(kSupplyRation, 2), 0xFF47B5FFu},
        {Item::fromSupplies(kSupplyCell, 2), 0xFFFFE15Cu},
        {Item{}, 0xFFAD978Au},
    };
    for (const Case& c : cases) EXPECT_EQ(lootColor(c.item), c.expected) << lootLabel(c.item);
    Item odd;
    odd.kind = kItemSupplies;
    odd.supplyType = 7;
    EXPECT_EQ(lootColor(odd), 0xFFFFE15Cu) << "any type but the ration is a shield cell";
    // An unknown kind falls back to the empty Item's colour.
    odd.kind = 9;
    EXPECT_EQ(lootColor(odd), 0xFFAD978Au);
    odd.kind = kItemGear;
    // Values past the top, quality 7 or rarity 9, take the quality-2 colour.
    odd.gear.quality = 7;
    EXPECT_EQ(lootColor(odd), 0xFFFF7BC0u);
    EXPECT_EQ(bagRarityColor(0), 0xFFBDAFA7u);
    EXPECT_EQ(bagRarityColor(1), 0xFF6EDB4Du);
    EXPECT_EQ(bagRarityColor(9), 0xFFFF7BC0u);
}

// The name is followed by two spaces, then the slots in parentheses for bags, x and a count for
// supplies, or L and the level for gear.
TEST(LootLook, LabelsJoinNameAndNumberWithTwoSpaces) {
    const Bag bag{12, 1};
    EXPECT_EQ(lootLabel(Item::fromBag(bag)), bagName(bag) + "  (12 slots)");
    EXPECT_EQ(lootLabel(Item::fromSupplies(kSupplyCell, 3)), std::string(supplyName(kSupplyCell)) + "  x3");
    EXPECT_EQ(lootLabel(Item::fromSupplies(kSupplyRation, 20)), std::string(supplyName(kSupplyRation)) + "  x20");
    const GearItem g = gear(4, 1, 2, 10);
    EXPECT_EQ(lootLabel(Item::fromGear(g)), gearName(g) + "  L10");
    EXPECT_EQ(lootLabel(Item{}), "");
}

TEST(LootLook, ItemLookFollowsTheCodeHash) {
    // Hash of code 7089 (slot 1, Epic, TANK, level 7, affix 3) worked out by hand: 0xAA796D3C:
    // body column 0, trim 3, style 3.
    const ItemLook epic = itemLook(gear(1, 2, 1, 7, 3));
    EXPECT_EQ(epic.present, 1);
    // This is column 0 of the quality-2 row, and trim 3 is the last of the four trims below.
    EXPECT_EQ(epic.body, 0xFFFF7BC0u);
    EXPECT_EQ(epic.trim, 0xFF4A8AE5u);
    EXPECT_EQ(epic.style, 3);
    // Level 7 is tier 1, and role is copied from the piece.
    EXPECT_EQ(epic.tier, 1);
    EXPECT_EQ(epic.role, 1);
    // Code 129 (slot 1, Basic, DPS, level 1): 0x7F36B671, column 1, trim 0, style 3.
    const ItemLook basic = itemLook(gear(1, 0, 0, 1));
    EXPECT_EQ(basic.body, 0xFF4AC286u);
    EXPECT_EQ(basic.trim, 0xFF5AC2E8u);
    EXPECT_EQ(basic.style, 3);
    EXPECT_EQ(basic.tier, 0);
}

TEST(LootLook, TiersAndEmptySlots) {
    // Level 0 is an empty slot: every field is zeroed, whatever the slot, quality and role.
    const ItemLook none = itemLook(gear(2, 2, 2, 0));
    EXPECT_EQ(none.present, 0);
    EXPECT_EQ(none.body, 0u);
    EXPECT_EQ(none.trim, 0u);
    EXPECT_EQ(none.style, 0);
    EXPECT_EQ(none.role, 0);
    // Levels 1 to 4 are tier 0, 5 to 8 are tier 1, and 9 and 10 are tier 2; entry 0 is unused.
    const int32_t tiers[11] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
    for (uint8_t level = 1; level <= 10; ++level) EXPECT_EQ(itemLook(gear(0, 1, 0, level)).tier, tiers[level]) << int(level);
}

TEST(LootLook, SameCodeSameLook) {
    // A Basic piece carries no affix in its code, so these two are one item to the eye.
    const GearItem a = gear(3, 0, 1, 6, 0);
    const GearItem b = gear(3, 0, 1, 6, 5);
    ASSERT_EQ(gearCode(a), gearCode(b));
    const ItemLook la = itemLook(a);
    const ItemLook lb = itemLook(b);
    EXPECT_EQ(la.body, lb.body);
    EXPECT_EQ(la.trim, lb.trim);
    EXPECT_EQ(la.style, lb.style);
    // Over all codes, every body column, trim and style occurs.
    bool bodies[3][4] = {}, trims[4] = {}, styles[4] = {};
    const uint32_t rows[3][4] = {{0xFF6EDB4D, 0xFF4AC286, 0xFF9CBF3F, 0xFF67A85F},
                                 {0xFFFFA34D, 0xFFE66F3D, 0xFFE6C63F, 0xFFD69373},
                                 {0xFFFF7BC0, 0xFFF05C96, 0xFFD96BD8, 0xFFE88BA9}};
    // 3 qualities, 5 slots, 3 roles and 10 levels make 450 looks, with quality-2 pieces given
    // affix 1; each body must lie in its own quality's row.
    for (uint8_t q = 0; q < 3; ++q)
        for (uint8_t slot = 0; slot < 5; ++slot)
            for (uint8_t role = 0; role < 3; ++role)
                for (uint8_t level = 1; level <= 10; ++level) {
                    const ItemLook l = itemLook(gear(slot, q, role, level, q == 2 ? 1 : 0));
                    bool known = false;
                    for (int32_t col = 0; col < 4; ++col) {
                        if (l.body == rows[q][col]) bodies[q][col] = known = true;
                    }
                    EXPECT_TRUE(known) << "quality " << int(q);
                    for (int32_t t = 0; t < 4; ++t) {
                        const Color trims4[4] = {0xFF5AC2E8, 0xFFEEE4DC, 0xFF4F4139, 0xFF4A8AE5};
                        if (l.trim == trims4[t]) trims[t] = true;
                    }
                    // style indexes the flags directly, so it is taken to be 0 to 3.
                    styles[l.style] = true;
                }
    for (int32_t q = 0; q < 3; ++q)
        for (int32_t col = 0; col < 4; ++col) EXPECT_TRUE(bodies[q][col]) << q << " " << col;
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(trims[i]) << i;
        EXPECT_TRUE(styles[i]) << i;
    }
}
