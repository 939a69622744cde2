// What the tooltips say: the action slots by role with their numbers from the role table, the
// powerups, and the item tooltips with their stat lines against the worn piece.
#include "client/hud/tooltip.h"

#include <gtest/gtest.h>

#include "client/hud/item_tooltip.h"
#include "game/content.h"
#include "render/loot_look.h"

namespace {

// A default piece, used where the test needs a worn piece that counts as nothing to compare
// against.
constexpr GearItem kEmptyComparison{};

// The slot number chooses the content, with 0 for the class ability and 1 for the class skill. The
// role number (third argument) chooses whose table entry is quoted. Title, colour and numbers come
// from that role.
TEST(SlotTooltips, ClassSlotsQuoteTheRoleTable) {
    vxm::OwnPlayer own;
    const Tooltip dps = fillSlotTooltip(0, own, 0);
    EXPECT_EQ(dps.title, roleInfo(0).abilityName);
    EXPECT_EQ(dps.subtitle, "CLASS ABILITY");
    EXPECT_EQ(dps.colour, roleColor(0));
    EXPECT_EQ(dps.lines, (std::vector<std::string>{"+25% damage and +35% fire rate", "for 5 seconds."}));
    EXPECT_EQ(dps.footer, "Recharges in 20s.");

    // Role 1's ability adds an energy need to the footer, while role 0's footer gives only its
    // recharge.
    const Tooltip tank = fillSlotTooltip(0, own, 1);
    EXPECT_EQ(tank.lines[1], "ten times faster for 3.5s. You can't shoot meanwhile.");
    EXPECT_EQ(tank.footer, "Needs 15 energy. Recharges in 12s.");

    const Tooltip fortify = fillSlotTooltip(1, own, 1);
    EXPECT_EQ(fortify.title, roleInfo(1).skillName);
    EXPECT_EQ(fortify.subtitle, "CLASS SKILL");
    EXPECT_EQ(fortify.lines[0], "Tops up the shields of everyone close by 45%");
    EXPECT_EQ(fortify.footer, "Costs 25 energy. Recharges in 18s.");

    const Tooltip renewal = fillSlotTooltip(1, own, 2);
    EXPECT_EQ(renewal.lines[1], "35% of their maximum health, at once.");
    EXPECT_EQ(renewal.footer, "Costs 30 energy. Recharges in 15s.");
    EXPECT_EQ(renewal.colour, roleColor(2));
}

// Slots 4 and 5 show the rations and cells carried. A count of zero still gives the full tooltip.
TEST(SlotTooltips, ConsumablesAndPowerupSlots) {
    vxm::OwnPlayer own;
    own.rations = 0;
    own.cells = 4;
    const Tooltip ration = fillSlotTooltip(4, own, 1);
    EXPECT_EQ(ration.title, "FIELD RATION");
    EXPECT_EQ(ration.subtitle, "CONSUMABLE  0 IN THE BAG");  // none left still explains itself
    EXPECT_EQ(ration.lines[0], "Heals 50% of your health over 2.5s.");
    EXPECT_EQ(ration.colour, 0xff47b5ffu);
    const Tooltip cell = fillSlotTooltip(5, own, 1);
    EXPECT_EQ(cell.subtitle, "CONSUMABLE  4 IN THE BAG");
    EXPECT_EQ(cell.lines, (std::vector<std::string>{"Fills your shield within 1s", "and gives armour for 6s."}));
    EXPECT_EQ(cell.colour, kUiShieldBlue);

    // Slots 2 and 3 show actionPowerups in order. The first field of PowerupLevel picks the rarity
    // name and colour, and the second the level, so {1, 2} reads RARE LEVEL 2.
    own.actionPowerups = {kPowerupArcLightning, kPowerupStunPulse};
    own.powerups[kPowerupArcLightning] = PowerupLevel{1, 2};
    own.powerups[kPowerupStunPulse] = PowerupLevel{0, 3};
    const Tooltip arc = fillSlotTooltip(2, own, 0);
    EXPECT_EQ(arc.title, "ARC LIGHTNING");
    EXPECT_EQ(arc.subtitle, "RARE  LEVEL 2");  // an active powerup is not PASSIVE
    EXPECT_EQ(arc.colour, qualityColor(1));
    EXPECT_EQ(fillSlotTooltip(3, own, 0).subtitle, "COMMON  LEVEL 3");
}

// A powerup tooltip from outside the action bar is marked PASSIVE. Its first line is the
// description and its second the effect text, each ending in a period. Only the dash powerup gets
// a footer.
TEST(PowerupTooltips, DescriptionEffectAndTheDashFooter) {
    const PowerupLevel epic4{2, 4};
    const Tooltip dash = fillPowerupTooltip(kPowerupLongDash, epic4);
    EXPECT_EQ(dash.subtitle, "EPIC  LEVEL 4  PASSIVE");
    EXPECT_EQ(dash.lines[0], std::string(powerupInfo(kPowerupLongDash).description) + ".");
    EXPECT_EQ(dash.lines[1], powerupText(kPowerupLongDash, epic4) + ".");
    EXPECT_EQ(dash.footer, "Works on your dash: SPACE, SHIFT or right click.");
    EXPECT_TRUE(fillPowerupTooltip(kPowerupMight, epic4).footer.empty());
    // Kinds wrap like every table lookup.
    EXPECT_EQ(fillPowerupTooltip(kPowerupMight + 9, epic4).title, "MIGHT");
}

// A stat line is added when the item's value is nonzero, or when comparing (last argument) and the
// worn value is nonzero. Percent values are scaled by 100 (0.035 gives +3.5%), and plain ones
// round (12.4 gives +12). The delta is the item's value minus the worn one, so Armour gets 0 - 6 =
// -6.
TEST(StatLines, NumbersAndTheirSigns) {
    std::vector<StatLine> lines;
    addStatLine(lines, "Power", 0.035f, 0.0f, true, false);
    addStatLine(lines, "Health", 12.4f, 0.0f, false, false);
    addStatLine(lines, "Speed", 0.0f, 0.02f, true, false);  // neither item has it to show
    addStatLine(lines, "Shield", 0.0f, 0.0f, false, true);
    addStatLine(lines, "Armour", 0.0f, 6.0f, false, true);  // only the worn one has it
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "+3.5% Power");
    EXPECT_EQ(lines[1].text, "+12 Health");
    EXPECT_EQ(lines[2].text, "+0 Armour");
    EXPECT_FLOAT_EQ(lines[2].delta, -6.0f);
    EXPECT_TRUE(lines[2].compared);
    EXPECT_FALSE(lines[0].compared);
}

// The vest has four stats, in the order Health, Shield, then Power in fourth place.
TEST(StatLines, GearAgainstTheWornPieceOfItsSlot) {
    const GearItem barrier{1, 2, 0, 9, 2, 0};  // an Epic vest with an extra shield
    const GearItem basic{1, 0, 0, 2, 0, 0};
    const GearStats e = gearStats(barrier);
    const GearStats b = gearStats(basic);
    ASSERT_GT(e.shield, 0.0f);
    ASSERT_EQ(b.shield, 0.0f);

    // Nothing worn there, or an empty piece: no deltas, one line per stat the piece has.
    for (const GearItem* other : {static_cast<const GearItem*>(nullptr), &kEmptyComparison}) {
        const std::vector<StatLine> alone = gearStatLines(barrier, other);
        ASSERT_EQ(alone.size(), 4u);
        for (const StatLine& line : alone) EXPECT_FALSE(line.compared) << line.text;
    }

    const std::vector<StatLine> better = gearStatLines(barrier, &basic);
    ASSERT_EQ(better.size(), 4u);
    EXPECT_EQ(better[0].text, formatNumber("+%.0f Health", e.health));
    EXPECT_FLOAT_EQ(better[0].delta, e.health - b.health);
    EXPECT_EQ(better[3].text, formatNumber("+%.1f%% Power", e.power * 100.0f));
    // The power delta is scaled by 100 in float, so it is checked within a tolerance.
    EXPECT_NEAR(better[3].delta, (e.power - b.power) * 100.0f, 1e-4f);

    // The other way round the basic vest shows the shield it lacks as +0 with the loss.
    const std::vector<StatLine> worse = gearStatLines(basic, &barrier);
    ASSERT_EQ(worse.size(), 4u);
    EXPECT_EQ(worse[1].text, "+0 Shield");
    EXPECT_FLOAT_EQ(worse[1].delta, -e.shield);
    EXPECT_TRUE(worse[1].compared);
}

// The third argument is the worn bag. A bag equal to it is shown uncompared. A bag of 12 slots
// compares at 12 - 8 = 4. A bag of the same size but another rarity still compares, at 0, and
// takes its colour from its rarity.
TEST(LootTooltips, BagsComparedWithTheWornBagAndSupplies) {
    const Bag worn{8, 1};
    const ItemTooltip same = lootTooltip(Item::fromBag(worn), nullptr, worn, "");
    EXPECT_EQ(same.title, bagName(worn));
    EXPECT_EQ(same.subtitle, std::string(rarityName(1)) + " Bag");
    EXPECT_EQ(same.lines[0].text, "8 inventory slots");
    EXPECT_FALSE(same.lines[0].compared);
    EXPECT_FALSE(same.lines[1].compared);

    const ItemTooltip bigger = lootTooltip(Item::fromBag(Bag{12, 1}), nullptr, worn, "Sells for 60 coins (right-click)");
    EXPECT_TRUE(bigger.lines[0].compared);
    EXPECT_FLOAT_EQ(bigger.lines[0].delta, 4.0f);
    EXPECT_EQ(bigger.footer, "Sells for 60 coins (right-click)");
    // The same size of another rarity is another bag: compared, with no difference to show.
    const ItemTooltip rarer = lootTooltip(Item::fromBag(Bag{8, 3}), nullptr, worn, "");
    EXPECT_TRUE(rarer.lines[0].compared);
    EXPECT_FLOAT_EQ(rarer.lines[0].delta, 0.0f);
    EXPECT_EQ(rarer.colour, bagRarityColor(3));

    const ItemTooltip cells = lootTooltip(Item::fromSupplies(kSupplyCell, 7), nullptr, worn, "");
    // A cell stack shows its count against a stack size of 20.
    EXPECT_EQ(cells.subtitle, "Consumable, 7 of 20 in this stack");
    EXPECT_EQ(cells.lines[0].text, "Fills your shield, armour for 6s");
    EXPECT_EQ(cells.lines[1].text, "Key 5 uses one");
    const ItemTooltip rations = lootTooltip(Item::fromSupplies(kSupplyRation, 1), nullptr, worn, "");
    EXPECT_EQ(rations.lines[0].text, "Heals 50% of your health over 2.5s");

    const GearItem issued{3, 0, 1, 1, 0, 1};
    // This piece's subtitle gives level, quality and slot and ends in ", issued".
    const ItemTooltip starter = lootTooltip(Item::fromGear(issued), nullptr, worn, "");
    EXPECT_EQ(starter.subtitle, std::string("Level 1 ") + qualityName(0) + " " + slotName(3) + ", issued");
    EXPECT_EQ(starter.colour, qualityColor(0));
    // A default Item gives a tooltip with an empty title.
    EXPECT_TRUE(lootTooltip(Item{}, nullptr, worn, "").title.empty());
}

// Quality indexes below 0 take the first tier's colour and those above 2 take the third tier's.
TEST(QualityColours, ClampedToTheThreeTiers) {
    EXPECT_EQ(qualityColor(-3), 0xff6edb4du);
    EXPECT_EQ(qualityColor(1), 0xffffa34du);
    EXPECT_EQ(qualityColor(7), 0xffff7bc0u);
}

}  // namespace
