/*
 * Tests World::command for each command kind, and the bag helpers addSupplies, canCarry and
 * useSupply. Most tests use TerminalFixture, a level-1 WorldArena with one player 80 units from a
 * supply terminal placed by hand. Each test sends commands with a kind, an index a and a code b,
 * then checks coins, bag entries, worn gear, pickups and events. The refusal tests check that
 * nothing changed, not only that nothing was added.
 */
#include <gtest/gtest.h>

#include "game/terminal.h"
#include "world_arena.h"

namespace {

// These are the values of the kind argument of World::command. The out-of-range test shows that 8
// and above change nothing.
enum : uint8_t { kWear = 0, kTakeOff = 1, kSell = 2, kBuy = 3, kDrop = 4, kCloset = 5, kAction = 6, kChoose = 7 };

// A level of 0 marks an empty gear slot, so the default level of 1 makes a worn piece.
GearItem gear(uint8_t slot, uint8_t quality = 0, uint8_t level = 1) {
    GearItem g;
    g.slot = slot;
    g.quality = quality;
    g.level = level;
    return g;
}

// A player next to the supply terminal of a level-1 arena.
struct TerminalFixture {
    WorldArena arena;
    uint16_t id;
    // The terminal is set by hand on the arena map. The player starts 80 units from it, inside the
    // reach that trading needs.
    TerminalFixture() {
        arena.world.map.hasTerminal = 1;
        arena.world.map.terminalPos = Vec2{300.0f, 300.0f};
        id = arena.player(Vec2{300.0f, 380.0f}).id;
    }
    // Looks the player up again on every call and does not check for null.
    PlayerState& p() { return *arena.world.findPlayer(id); }
    void command(uint8_t kind, uint8_t a, uint16_t b = 0) { arena.world.command(id, kind, a, b); }
};

}  // namespace

TEST(Commands, TradingNeedsTheTerminal) {
    TerminalFixture f;
    f.p().coins = 1000;
    f.p().items.push_back(Item::fromGear(gear(3, 1)));
    // At 110 units the sell, both buys, and the low health that would make healing worth buying
    // all have no effect.
    f.p().position = Vec2{300.0f, 410.0f};  // 110 units away: just out of reach
    f.command(kBuy, 5);
    f.command(kSell, 0);
    f.p().health = 10.0f;
    f.command(kBuy, 5);
    EXPECT_EQ(f.p().coins, 1000);
    EXPECT_EQ(f.p().items.size(), 1u);

    f.p().position = Vec2{300.0f, 380.0f};
    f.command(kSell, 0);
    // Selling the quality-1 piece pays 26 coins and removes it from the bag.
    EXPECT_EQ(f.p().coins, 1026);  // Quality level 1
    EXPECT_TRUE(f.p().items.empty());
    f.command(kBuy, 5);  // full heal, 8 coins at level 1
    EXPECT_EQ(f.p().coins, 1018);
    EXPECT_FLOAT_EQ(f.p().health, f.p().maxHealth());
}

TEST(Commands, BuyingPaysOnlyForWhatWorks) {
    TerminalFixture f;
    World& world = f.arena.world;
    // The stock is derived from the map seed and the level. The buy indices below depend on its
    // order.
    const auto stock = shopStock(world.map.seed, world.level, 0, 0);
    ASSERT_EQ(stock.size(), 10u);
    // Five coins are below the 8-coin price of a full heal, so the heal is refused and nothing is
    // charged.
    f.p().coins = 5;
    f.p().health = 10.0f;
    f.command(kBuy, 5);
    EXPECT_FLOAT_EQ(f.p().health, 10.0f) << "too few coins";
    EXPECT_EQ(f.p().coins, 5);

    f.p().coins = 1000;
    f.p().health = f.p().maxHealth();
    f.command(kBuy, 5);
    EXPECT_EQ(f.p().coins, 1000) << "full heal at full health";

    f.command(kBuy, 6);
    EXPECT_EQ(f.p().coins, 1000) << "ammunition with nothing to fill";
    f.p().weapons = 0b11;
    f.p().ammo[1] = 10;
    // Weapon bits 0b11 give row 1 something to fill. Its ammunition rises from 10 to 72 for 10
    // coins.
    f.command(kBuy, 6);
    EXPECT_EQ(f.p().ammo[1], 72);
    EXPECT_EQ(f.p().coins, 990);

    // The gear offer costs 35 coins. It goes straight to gear slot 2, not to the bag, and sets bit
    // 2 of boughtOffers.
    f.command(kBuy, 2);  // gear, once per level
    EXPECT_EQ(f.p().gear[2].level, 1);
    EXPECT_EQ(f.p().coins, 955);
    EXPECT_EQ(f.p().boughtOffers, 1u << 2);
    // Bit 2 is already set, so a second buy is refused.
    f.command(kBuy, 2);
    EXPECT_EQ(f.p().coins, 955);
    EXPECT_TRUE(f.p().items.empty());

    // A field ration costs 6 coins.
    f.command(kBuy, 8);  // a field ration
    EXPECT_EQ(world.countSupplies(f.p(), kSupplyRation), 1);
    EXPECT_EQ(f.p().coins, 949);

    f.command(kBuy, 10);  // level 1 has no bag offer
    f.command(kBuy, 255);
    EXPECT_EQ(f.p().coins, 949);
}

TEST(Commands, OnceOffersCanBeBoughtAgainOnTheNextLevel) {
    WorldConfig c;
    c.runSeed = 3;
    World world(c);
    const uint16_t id = world.addPlayer("P", 0);
    PlayerState* p = world.findPlayer(id);
    // Every once-per-level offer is marked as bought.
    p->boughtOffers = 0xFFFF;
    world.startLevel(2);
    EXPECT_EQ(world.findPlayer(id)->boughtOffers, 0);
}

TEST(Commands, SupplyPurchaseNeedsRoom) {
    TerminalFixture f;
    f.p().coins = 100;
    // Four gear pieces fill the default bag of four entries, so the purchase is refused and a
    // BagFull notice is sent.
    for (int i = 0; i < 4; ++i) f.p().items.push_back(Item::fromGear(gear(0)));
    f.command(kBuy, 9);
    EXPECT_EQ(f.p().coins, 100);
    EXPECT_EQ(f.arena.eventsOf(EventType::BagFull).size(), 1u);
    // Supply stacks hold at most 20, so this stack has room for one more unit and the 6-coin
    // purchase goes through.
    f.p().items[3] = Item::fromSupplies(kSupplyCell, 19);  // one unit still fits this stack
    f.command(kBuy, 9);
    EXPECT_EQ(f.p().coins, 94);
    EXPECT_EQ(f.p().items[3].supplyCount, 20);
}

TEST(Commands, WearingGearAndBags) {
    TerminalFixture f;
    World& world = f.arena.world;
    PlayerState& p = f.p();
    // A 10-entry bag is worn, so the bag does not run out of room in the first part of this test.
    p.bag = Bag{10, 1};
    // Slot 1 empty: the entry leaves the bag.
    p.items.push_back(Item::fromGear(gear(1, 0, 3)));
    f.command(kWear, 0);
    EXPECT_EQ(p.gear[1].level, 3);
    EXPECT_TRUE(p.items.empty());
    EXPECT_GT(p.gearStats.health + p.gearStats.armour + p.gearStats.shield, 0.0f);
    // Slot 1 worn: the two swap.
    p.items.push_back(Item::fromGear(gear(1, 1, 2)));
    f.command(kWear, 0);
    EXPECT_EQ(p.gear[1].level, 2);
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.items[0].gear.level, 3);

    // An 8-slot bag is refused while the bag holds 9 entries, worn with 8.
    p.items.clear();
    // The bag holds 9 entries: 8 pieces plus the 8-slot bag itself. Wearing it would put the old
    // bag in its place, leaving 9 entries, which is more than 8.
    for (int i = 0; i < 8; ++i) p.items.push_back(Item::fromGear(gear(0)));
    p.items.push_back(Item::fromBag(Bag{8, 2}));
    f.command(kWear, 8);
    EXPECT_EQ(p.bag, (Bag{10, 1}));
    // With one piece gone there are 8 entries, the bag to wear now sits at index 7, and the swap
    // leaves exactly 8 entries.
    p.items.erase(p.items.begin());
    f.command(kWear, 7);
    EXPECT_EQ(p.bag, (Bag{8, 2}));
    EXPECT_EQ(p.items[7], Item::fromBag(Bag{10, 1}));
    // Supply stacks cannot be worn.
    p.items[0] = Item::fromSupplies(kSupplyRation, 3);
    f.command(kWear, 0);
    EXPECT_EQ(p.items[0], Item::fromSupplies(kSupplyRation, 3));
    (void)world;
}

TEST(Commands, TakingOffNeedsRoomAndTheNoticeIsRateLimited) {
    TerminalFixture f;
    World& world = f.arena.world;
    PlayerState& p = f.p();
    p.gear[4] = gear(4, 0, 2);
    // Four rations fill the default 4-entry bag, so the gear has nowhere to go.
    for (int i = 0; i < 4; ++i) p.items.push_back(Item::fromSupplies(kSupplyRation, 1));
    f.command(kTakeOff, 4);
    // Two refusals in a row produce only one BagFull notice.
    f.command(kTakeOff, 4);
    EXPECT_EQ(p.gear[4].level, 2);
    EXPECT_EQ(f.arena.eventsOf(EventType::BagFull).size(), 1u);
    // After 125 ticks of the action timers, a new refusal sends a second notice.
    for (int i = 0; i < 125; ++i) world.tickActionTimers(p);
    f.command(kTakeOff, 4);
    EXPECT_EQ(f.arena.eventsOf(EventType::BagFull).size(), 2u);
    p.items.pop_back();
    // Freeing one entry lets the gear leave slot 4. It is appended at the end of the bag.
    f.command(kTakeOff, 4);
    EXPECT_EQ(p.gear[4].level, 0);
    EXPECT_EQ(p.items.back().gear.level, 2);
    f.command(kTakeOff, 4);  // empty slot: nothing
    EXPECT_EQ(p.items.size(), 4u);
}

TEST(Commands, ACommandNamingABagEntryMustMatchIt) {
    TerminalFixture f;
    PlayerState& p = f.p();
    const Item piece = Item::fromGear(gear(3, 1));
    p.items = {Item::fromSupplies(kSupplyCell, 7), piece};
    // The code must match entry a. A code changed by 8 is refused, so a command based on an old
    // view of the bag does nothing.
    f.command(kSell, 1, static_cast<uint16_t>(piece.code() + 8));  // stale view: other code
    EXPECT_EQ(p.items.size(), 2u);
    f.command(kSell, 0, Item::fromSupplies(kSupplyRation, 7).code());  // wrong supply type
    EXPECT_EQ(p.items.size(), 2u);
    // Supplies match on type alone. Selling the stack of 7 cells pays 14 coins.
    f.command(kSell, 0, Item::fromSupplies(kSupplyCell, 2).code());  // a stack of any count matches
    EXPECT_EQ(p.coins, 14);
    f.command(kSell, 0, piece.code());
    EXPECT_TRUE(p.items.empty());
}

TEST(Commands, IndicesOutOfRangeChangeNothing) {
    struct Case {
        uint8_t kind, a;
        uint16_t b;
    };
    const Case cases[] = {
        {kWear, 2, 0},   {kWear, 255, 0},  {kSell, 2, 0},   {kDrop, 2, 0},     {kDrop, 200, 0x8005},
        {kTakeOff, 5, 0}, {kTakeOff, 255, 0}, {kBuy, 10, 0}, {kBuy, 16, 0},   {kBuy, 255, 0},
        {kAction, 5, 0}, {kAction, 255, 0}, {kChoose, 3, 0}, {kChoose, 255, 0}, {kChoose, 1, 0},
        {8, 0, 0},       {255, 255, 65535},
    };
    // Each case gets a new fixture with coins, two entries, a worn piece and one powerup choice,
    // so every kind has something it could change.
    for (const Case& c : cases) {
        TerminalFixture f;
        PlayerState& p = f.p();
        p.coins = 10000;
        p.items = {Item::fromGear(gear(0)), Item::fromSupplies(kSupplyRation, 1)};
        p.gear[4] = gear(4);
        p.offer[0] = PowerupChoice{2, 0, 1};  // choices 1 and 2 stay empty
        // This copy is taken before the command so the state after it can be compared field by
        // field.
        const PlayerState before = p;
        f.command(c.kind, c.a, c.b);
        EXPECT_EQ(p.items, before.items) << int(c.kind) << " " << int(c.a);
        EXPECT_EQ(p.coins, before.coins) << int(c.kind) << " " << int(c.a);
        EXPECT_EQ(p.gear, before.gear) << int(c.kind) << " " << int(c.a);
        EXPECT_EQ(p.powerups, before.powerups) << int(c.kind) << " " << int(c.a);
        EXPECT_TRUE(f.arena.world.pickups.empty());
    }
    // An unknown player id does nothing at all.
    TerminalFixture f;
    f.arena.world.command(999, kSell, 0, 0);
    // An unknown id does not even produce an event.
    EXPECT_TRUE(f.arena.world.events.empty());
}

TEST(Commands, DroppedItemsWaitForTheirDropperAndNeverExpire) {
    WorldArena arena;
    World& world = arena.world;
    const uint16_t id = arena.player(Vec2{300.0f, 300.0f}).id;
    const Item piece = Item::fromSupplies(kSupplyCell, 4);
    world.findPlayer(id)->items.push_back(piece);
    // Dropping entry 0 with its matching code makes an item pickup of kind 8 that carries that
    // code.
    world.command(id, kDrop, 0, piece.code());
    ASSERT_EQ(world.pickups.size(), 1u);
    EXPECT_EQ(world.pickups[0].kind, 8);
    EXPECT_EQ(world.pickups[0].code, piece.code());
    // timed 0 means the pickup does not expire.
    EXPECT_EQ(world.pickups[0].timed, 0);
    EXPECT_TRUE(world.findPlayer(id)->items.empty());
    int steps = 0;
    // The dropper stands on the pickup. The loop counts steps until it is taken back, giving up
    // after 400.
    while (world.findPlayer(id)->items.empty() && steps < 400) {
        world.step();
        ++steps;
    }
    // 2.5 s of delay (150 steps, one more as the f32 countdown lands just above 0), then taken.
    EXPECT_GE(steps, 151);
    EXPECT_LE(steps, 152);
    EXPECT_EQ(world.findPlayer(id)->items.size(), 1u);

    world.findPlayer(id)->alive = 0;  // the dead drop nothing
    // A dead player's drop command leaves no pickup.
    world.command(id, kDrop, 0, 0);
    EXPECT_TRUE(world.pickups.empty());
}

TEST(Commands, SuppliesStackToTwentyAndSmallStacksGoFirst) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    // Three entries in a 4-entry bag: two ration stacks with a gear piece between them.
    p.items = {Item::fromSupplies(kSupplyRation, 18), Item::fromGear(gear(0)), Item::fromSupplies(kSupplyRation, 5)};
    // Both stacks are topped up first (2 + 15), then one new stack fills the bag's last entry.
    EXPECT_EQ(world.addSupplies(p, kSupplyRation, 40), 37);
    ASSERT_EQ(p.items.size(), 4u);
    EXPECT_EQ(p.items[0].supplyCount, 20);
    EXPECT_EQ(p.items[2].supplyCount, 20);
    EXPECT_EQ(p.items[3].supplyCount, 20);
    EXPECT_EQ(world.countSupplies(p, kSupplyRation), 60);
    // With the other two stacks full, only the 8 units the last stack lacks will fit.
    p.items[3].supplyCount = 12;
    EXPECT_TRUE(world.canCarry(p, Item::fromSupplies(kSupplyRation, 8)));
    EXPECT_FALSE(world.canCarry(p, Item::fromSupplies(kSupplyRation, 9)));
    EXPECT_EQ(world.addSupplies(p, kSupplyRation, 40), 8);
    EXPECT_FALSE(world.canCarry(p, Item::fromSupplies(kSupplyRation, 1)));
    EXPECT_FALSE(world.canCarry(p, Item::fromSupplies(kSupplyCell, 1)));
    // An empty Item is never carried, even when there is room.
    EXPECT_FALSE(world.canCarry(p, Item{}));

    p.items = {Item::fromSupplies(kSupplyCell, 3), Item::fromSupplies(kSupplyCell, 1), Item::fromSupplies(kSupplyCell, 1)};
    // The smallest stack gives the unit. When two stacks tie, the later one gives it, and an
    // emptied stack leaves the bag.
    EXPECT_TRUE(world.useSupply(p, kSupplyCell));  // the later of the two stacks of 1
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[1].supplyCount, 1);
    // With no rations in the bag, useSupply returns false.
    EXPECT_FALSE(world.useSupply(p, kSupplyRation));

    // Equal stacks told apart by where they stand: the later one gives the unit, and once empty
    // it is the one that leaves the bag.
    p.items = {Item::fromSupplies(kSupplyCell, 4), Item::fromSupplies(kSupplyRation, 2), Item::fromSupplies(kSupplyCell, 4)};
    EXPECT_TRUE(world.useSupply(p, kSupplyCell));
    EXPECT_EQ(p.items[0].supplyCount, 4);
    EXPECT_EQ(p.items[1].supplyCount, 2);
    EXPECT_EQ(p.items[2].supplyCount, 3);
    p.items = {Item::fromSupplies(kSupplyCell, 1), Item::fromGear(gear(0)), Item::fromSupplies(kSupplyCell, 1)};
    // The later stack of 1 is the one removed, so the gear piece moves up to index 1.
    EXPECT_TRUE(world.useSupply(p, kSupplyCell));
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[0].kind, kItemSupplies);
    EXPECT_EQ(p.items[1].kind, kItemGear);
}
