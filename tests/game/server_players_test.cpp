/*
 * Tests the player roster of World and the bridge between an AccountProps record and a
 * PlayerState. It covers what removePlayer returns and how it keeps the order of the remaining
 * players, how a freed role passes to a waiting player, and what setRole keeps and resets. It also
 * checks how applyAccountProps and takeAccountProps move bag, coins and supply stacks. Each test
 * builds its World from world_fixture::makeConfig with a seed and adds players through addPlayer.
 * It calls takeEvents before the action under test, so only the events that action raises are
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/world.h"
#include "world_fixture.h"

using world_fixture::makeConfig;

namespace {

// Collects ids in the order World keeps its players, so comparing against a list also checks that
// removal preserves the order of the remaining players.
std::vector<uint16_t> ids(const World& w) {
    std::vector<uint16_t> out;
    for (const PlayerState& p : w.players) out.push_back(p.id);
    return out;
}

// Drains the whole event queue and keeps only RoleGranted entries; because takeEvents empties the
// list, a later call sees only events raised after this one.
std::vector<GameEvent> roleEvents(World& w) {
    std::vector<GameEvent> events = w.takeEvents();
    std::erase_if(events, [](const GameEvent& e) { return e.type != static_cast<uint8_t>(EventType::RoleGranted); });
    return events;
}

}  // namespace

TEST(RemovePlayer, UnknownIdChangesNothingAndTheRestKeepTheirOrder) {
    World w(makeConfig(5u));
    const uint16_t a = w.addPlayer("a", 0);
    const uint16_t b = w.addPlayer("b", 0);
    const uint16_t c = w.addPlayer("c", 0);
    w.takeEvents();

    // An id that was never handed out gives false, and neither the roster nor the event queue
    // changes.
    EXPECT_FALSE(w.removePlayer(999));
    EXPECT_EQ(ids(w), (std::vector<uint16_t>{a, b, c}));
    EXPECT_TRUE(w.takeEvents().empty());

    EXPECT_TRUE(w.removePlayer(b));
    EXPECT_EQ(ids(w), (std::vector<uint16_t>{a, c}));
    EXPECT_EQ(w.findPlayer(b), nullptr);
    // A second removal of an id already gone also fails, so removePlayer reports false for any id
    // not currently present.
    EXPECT_FALSE(w.removePlayer(b));
}

TEST(RemovePlayer, AWaitingPlayerTakesTheFreedRoleAtOnce) {
    World w(makeConfig(5u));
    const uint16_t tank = w.addPlayer("tank", 1);
    const uint16_t waiting = w.addPlayer("waiting", 1);  // two players: room for one TANK
    ASSERT_EQ(w.findPlayer(tank)->role, 1);
    ASSERT_EQ(w.findPlayer(waiting)->role, 0);
    PlayerState& p = *w.findPlayer(waiting);
    // Health is set to half of max so the check after the handover can tell a kept share from a
    // refill.
    p.health = 0.5f * p.maxHealth();
    w.takeEvents();

    ASSERT_TRUE(w.removePlayer(tank));
    const PlayerState& now = *w.findPlayer(waiting);
    EXPECT_EQ(now.role, 1);
    EXPECT_FLOAT_EQ(now.health, 0.5f * now.maxHealth());
    // Exactly one RoleGranted event is raised: field a holds the role granted and b the id of the
    // player who got it.
    const std::vector<GameEvent> events = roleEvents(w);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, 1);
    EXPECT_EQ(events[0].b, waiting);
}

TEST(SetRole, KeepsSharesResetsTheAbilityAndAnnouncesTheRole) {
    World w(makeConfig(8u));
    const uint16_t id = w.addPlayer("p", 0);
    PlayerState& p = *w.findPlayer(id);
    // Max health under role 0 is saved to show that role 1 raises it, while the 0.5 health and
    // 0.25 shield fractions carry over to the new maxima.
    const float dpsMax = p.maxHealth();
    p.health = 0.5f * dpsMax;
    p.shield = 0.25f * p.maxShield();
    p.abilityRecharge = 4.0f;
    p.abilityTime = 1.0f;
    p.energy = 10.0f;
    w.takeEvents();

    w.setRole(p, 1);
    EXPECT_EQ(p.role, 1);
    EXPECT_GT(p.maxHealth(), dpsMax);
    EXPECT_FLOAT_EQ(p.health, 0.5f * p.maxHealth());
    EXPECT_FLOAT_EQ(p.shield, 0.25f * p.maxShield());
    EXPECT_EQ(p.abilityRecharge, 0.0f);
    EXPECT_EQ(p.abilityTime, 0.0f);
    // Energy is set to 100 on a change of role, whatever it held before (10 here).
    EXPECT_EQ(p.energy, 100.0f);
    const std::vector<GameEvent> events = roleEvents(w);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, 1);
    EXPECT_EQ(events[0].b, id);
    // The event also carries the player's x position.
    EXPECT_EQ(events[0].x, p.position.x);

    // Asking for the role already held changes nothing at all.
    p.energy = 30.0f;
    p.abilityRecharge = 2.0f;
    const float health = p.health;
    w.setRole(p, 1);
    EXPECT_EQ(p.energy, 30.0f);
    EXPECT_EQ(p.abilityRecharge, 2.0f);
    EXPECT_EQ(p.health, health);
    EXPECT_TRUE(roleEvents(w).empty());
}

TEST(AccountProps, ApplyRefillsSuppliesUpToTheBagAndKeepsOtherEntries) {
    World w(makeConfig(2u));
    PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
    GearItem gear;
    gear.slot = 2;
    gear.level = 3;
    const Item first = Item::fromGear(gear);
    gear.slot = 4;
    const Item second = Item::fromGear(gear);
    // Two supply stacks interleaved with two gear items; the expected list shows the gear kept in
    // its relative order and all supply stacks rebuilt after it.
    p.items = {Item::fromSupplies(kSupplyCell, 3), first, Item::fromSupplies(kSupplyRation, 7), second};

    AccountProps props;
    props.bagSize = 6;
    props.bagRarity = 2;
    props.coins = 321;
    props.rations = 45;
    props.cells = 30;
    applyAccountProps(p, props);

    EXPECT_EQ(p.bag, (Bag{6, 2}));
    EXPECT_EQ(p.coins, 321);
    // Bag size 6 minus the two gear items leaves four slots: 45 rations take three stacks (20, 20,
    // 5), and the 30 cells get the last slot as one stack of 20.
    const std::vector<Item> expected = {first, second, Item::fromSupplies(kSupplyRation, 20),
                                        Item::fromSupplies(kSupplyRation, 20), Item::fromSupplies(kSupplyRation, 5),
                                        Item::fromSupplies(kSupplyCell, 20)};
    EXPECT_EQ(p.items, expected);  // ten cells did not fit and are gone

    // Taking the props back reads the totals of what the bag now holds.
    const AccountProps back = takeAccountProps(p);
    EXPECT_EQ(back.bagSize, 6);
    EXPECT_EQ(back.bagRarity, 2);
    EXPECT_EQ(back.coins, 321);
    EXPECT_EQ(back.rations, 45);
    // 30 cells were applied but 20 are read back.
    EXPECT_EQ(back.cells, 20);
}

TEST(AccountProps, InvalidBagsBecomeTheDefaultBag) {
    struct Case {
        uint8_t size;
        uint8_t rarity;
    };
    // None of these size/rarity pairs is accepted, and each one resets the bag to Bag{4, 0}.
    for (const Case c : {Case{7, 0}, Case{2, 0}, Case{18, 1}, Case{8, 4}, Case{0, 0}}) {
        World w(makeConfig(2u));
        PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
        AccountProps props;
        props.bagSize = c.size;
        props.bagRarity = c.rarity;
        props.rations = 100;
        applyAccountProps(p, props);
        EXPECT_EQ(p.bag, (Bag{4, 0})) << int(c.size) << "/" << int(c.rarity);
        // The four-slot default bag holds only four ration stacks out of the 100 rations applied.
        EXPECT_EQ(p.items.size(), 4u);

        // A player whose bag went bad reports the default bag, not the bad one.
        p.bag = Bag{c.size, c.rarity};
        EXPECT_EQ(takeAccountProps(p).bagSize, 4);
        EXPECT_EQ(takeAccountProps(p).bagRarity, 0);
    }
}

TEST(AccountProps, TakeSumsStacksOfEachType) {
    World w(makeConfig(2u));
    PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
    p.bag = Bag{8, 1};
    // Negative coins pass through takeAccountProps unchanged.
    p.coins = -5;
    p.items = {Item::fromSupplies(kSupplyRation, 20), Item::fromSupplies(kSupplyRation, 3)};
    const AccountProps props = takeAccountProps(p);
    // Stacks of 20 and 3 sum to 23; a supply type with no stacks reports 0.
    EXPECT_EQ(props.rations, 23);
    EXPECT_EQ(props.cells, 0);
    EXPECT_EQ(props.coins, -5);
    EXPECT_EQ(props.bagSize, 8);
    EXPECT_EQ(props.bagRarity, 1);
}
