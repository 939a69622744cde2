/*
 * Checks what a player gets from pickups and closets in a World built by WorldArena. PickupFixture
 * places one player at (300, 300), spawns a single pickup on the same spot, offers it through
 * takePickup and reports whether the pickup was marked spent. The tests then read the player's
 * health, ammo, weapons, buffs, items and coins, and the events the world recorded. Closet tests
 * add a map point and a matching Closet entry, open them through command 5 or openCloset, and
 * check damage, debuffs, events and dropped loot. Statistical tests repeat opens or world builds
 * and compare shares with expected odds.
 */
#include <gtest/gtest.h>

#include "world_arena.h"

namespace {

// Offers a pickup to a player and reports whether it was used up.
struct PickupFixture {
    WorldArena arena;
    uint16_t id;
    explicit PickupFixture(uint8_t role = 0) { id = arena.player(Vec2{300.0f, 300.0f}, role).id; }
    PlayerState& p() { return *arena.world.findPlayer(id); }
    // Clears all pickups first so that back() is the one just spawned. The code is written after
    // spawning, and spent is read from the same entry.
    bool take(uint8_t kind, uint8_t sub, uint16_t code = 0) {
        World& world = arena.world;
        world.pickups.clear();
        Pickup& pickup = world.spawnPickup(kind, sub, Vec2{300.0f, 300.0f}, false);
        pickup.code = code;
        world.takePickup(p(), world.pickups.back());
        return world.pickups.back().spent != 0;
    }
};

}  // namespace

TEST(Pickups, FoodAndMealsHealOnlyWhatIsMissing) {
    struct Case {
        uint8_t kind;
        float health;
        bool spent;
        float after;
    };
    // Healing never exceeds what is missing: from 90 health the food gives only 10.
    const Case cases[] = {
        {0, 100.0f, false, 100.0f},  // full health: it stays on the ground
        {0, 50.0f, true, 75.0f},     // max(20, 25)
        {0, 90.0f, true, 100.0f},
        {1, 30.0f, true, 90.0f},     // max(45, 60)
        {1, 99.0f, true, 100.0f},
    };
    for (const Case& c : cases) {
        PickupFixture f;
        f.p().health = c.health;
        EXPECT_EQ(f.take(c.kind, 0), c.spent) << int(c.kind) << " " << c.health;
        EXPECT_FLOAT_EQ(f.p().health, c.after);
        const auto taken = f.arena.eventsOf(EventType::PickupTaken);
        ASSERT_EQ(taken.size(), c.spent ? 1u : 0u);
        if (c.spent) {
            // The event value is the health actually gained, not the pickup's full amount.
            EXPECT_FLOAT_EQ(taken[0].value, c.after - c.health);
        }
    }
}

TEST(Pickups, AmmunitionFillsOwnedWeaponsUpToTheirCaps) {
    PickupFixture f;
    // With only the Rifle owned, nothing can take ammunition, so the pickup stays.
    EXPECT_FALSE(f.take(2, 0)) << "the Rifle takes no ammunition";
    f.p().weapons = 0b10000011;  // Rifle, Shotgun, Bastion
    f.p().ammo[7] = 13;
    EXPECT_TRUE(f.take(2, 0));
    EXPECT_EQ(f.p().ammo[1], 14);  // 24 x 6 / 10
    EXPECT_EQ(f.p().ammo[7], 15);  // 3 more, capped at 15
    // Shotgun at 72 and Bastion already at 15: nothing to fill, so nothing is used.
    f.p().ammo[1] = 72;
    EXPECT_FALSE(f.take(2, 0)) << "everything at its cap";
}

TEST(Pickups, WeaponPickupsFollowTheRole) {
    PickupFixture healer(2);
    // The healer gets slot 6 plus the Rifle bit, switches to it and receives 60 rounds.
    EXPECT_TRUE(healer.take(3, 4));  // Rockets become Remedy
    EXPECT_EQ(healer.p().weapons, 0b1000001);
    EXPECT_EQ(healer.p().weapon, 6);
    EXPECT_EQ(healer.p().ammo[6], 60);
    // A pickup of an owned weapon adds another 60 rounds.
    EXPECT_TRUE(healer.take(3, 6));
    EXPECT_EQ(healer.p().ammo[6], 120);
    healer.p().ammo[6] = 180;
    EXPECT_FALSE(healer.take(3, 14)) << "owned and at its cap (14 mod 8 = 6)";

    PickupFixture dps;
    EXPECT_TRUE(dps.take(3, 0)) << "a Rifle pickup is used up";
    EXPECT_EQ(dps.p().weapons, 1);
}

TEST(Pickups, BuffsStatsAndEnergy) {
    PickupFixture dps;
    EXPECT_FALSE(dps.take(4, 5)) << "DPS players leave REACH";
    dps.p().buffs[kBuffFury] = 20.0f;
    // A longer running Fury is not shortened, yet the pickup is still used.
    EXPECT_TRUE(dps.take(4, 6));  // 6 mod 6: FURY, already longer
    EXPECT_FLOAT_EQ(dps.p().buffs[kBuffFury], 20.0f);
    EXPECT_TRUE(dps.take(4, 1));
    // Haste is given 16 seconds.
    EXPECT_FLOAT_EQ(dps.p().buffs[kBuffHaste], 16.0f);
    dps.p().statUps[kStatSpeed] = 12;
    EXPECT_TRUE(dps.take(5, 2)) << "used up even when the stat is full";
    EXPECT_EQ(dps.p().statUps[kStatSpeed], 12);
    EXPECT_FALSE(dps.take(6, 0)) << "DPS players leave energy";

    PickupFixture tank(1);
    // A tank at full energy leaves the energy pickup.
    EXPECT_FALSE(tank.take(6, 0)) << "nothing to restore";
    tank.p().energy = 40.0f;
    tank.p().drained = 2.0f;
    tank.p().exhausted = 1;
    // Restoring energy also clears drained and exhausted.
    EXPECT_TRUE(tank.take(6, 0));
    EXPECT_FLOAT_EQ(tank.p().energy, 100.0f);
    EXPECT_FLOAT_EQ(tank.p().drained, 0.0f);
    EXPECT_EQ(tank.p().exhausted, 0);
}

TEST(Pickups, CoinsGoToEveryPlayer) {
    WorldArena arena(24, 16, 11, 3);
    World& world = arena.world;
    const uint16_t a = arena.player(Vec2{300.0f, 300.0f}).id;
    const uint16_t b = arena.player(Vec2{600.0f, 300.0f}).id;
    // The last argument is true here, unlike the fixture's false.
    world.spawnPickup(7, 4, Vec2{300.0f, 300.0f}, true);
    world.takePickup(*world.findPlayer(a), world.pickups.back());
    // Both players get 12 coins from one pickup, with a single CoinsGained event and no
    // PickupTaken.
    EXPECT_EQ(world.findPlayer(a)->coins, 12);
    EXPECT_EQ(world.findPlayer(b)->coins, 12);
    const auto gained = arena.eventsOf(EventType::CoinsGained);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_FLOAT_EQ(gained[0].value, 12.0f);
    EXPECT_TRUE(arena.eventsOf(EventType::PickupTaken).empty());
}

TEST(Pickups, ItemPickupsAndSplitSupplyStacks) {
    PickupFixture f;
    const Item piece = Item::fromGear(GearItem{3, 1, 0, 2, 0, 0});
    // An empty gear slot 3 takes the piece directly.
    EXPECT_TRUE(f.take(8, 0, piece.code()));
    EXPECT_EQ(f.p().gear[3], piece.gear);
    EXPECT_TRUE(f.take(8, 0, piece.code())) << "slot taken: into the bag";
    EXPECT_EQ(f.p().items.size(), 1u);
    EXPECT_TRUE(f.take(8, 0, 0xC000)) << "a code that decodes to nothing is cleared away";

    // A full bag with room for two more rations in a stack: the pickup keeps the other three.
    f.p().items = {Item::fromSupplies(kSupplyRation, 18), piece, piece, piece};
    f.arena.world.events.clear();
    EXPECT_FALSE(f.take(8, 0, Item::fromSupplies(kSupplyRation, 5).code()));
    EXPECT_EQ(f.p().items[0].supplyCount, 20);
    // The remaining three are written back into the pickup's code.
    EXPECT_EQ(f.arena.world.pickups.back().code, Item::fromSupplies(kSupplyRation, 3).code());
    const auto received = f.arena.eventsOf(EventType::ItemReceived);
    ASSERT_EQ(received.size(), 1u);
    // The event value carries the code of what was received, two rations.
    EXPECT_FLOAT_EQ(received[0].value, Item::fromSupplies(kSupplyRation, 2).code());
    EXPECT_EQ(f.arena.eventsOf(EventType::BagFull).size(), 1u);
    EXPECT_FALSE(f.take(8, 0, Item::fromBag(Bag{6, 0}).code())) << "no room for a bag";

    PickupFixture bot;
    bot.p().autoLoot = 1;
    // An auto-looting bot leaves bags and cells on the ground.
    EXPECT_FALSE(bot.take(8, 0, Item::fromBag(Bag{6, 0}).code()));
    EXPECT_FALSE(bot.take(8, 0, Item::fromSupplies(kSupplyCell, 1).code()));
}

TEST(Pickups, BotsWearBetterGearAndSellTheRest) {
    PickupFixture bot;
    PlayerState& p = bot.p();
    p.autoLoot = 1;
    World& world = bot.arena.world;
    const GearItem weak{1, 0, 0, 1, 0, 0};
    const GearItem strong{1, 2, 0, 5, 3, 0};
    EXPECT_TRUE(world.giveGear(p, weak, 0, p.position));
    EXPECT_TRUE(world.giveGear(p, strong, 0, p.position));
    // The stronger piece is worn and the weaker one sold for its price.
    EXPECT_EQ(p.gear[1], strong);
    EXPECT_EQ(p.coins, gearSellPrice(weak));
    // The weak piece again is sold at once, so the bag stays empty.
    EXPECT_TRUE(world.giveGear(p, weak, 0, p.position));
    EXPECT_EQ(p.coins, 2 * gearSellPrice(weak));
    EXPECT_TRUE(p.items.empty());
    EXPECT_FALSE(world.giveGear(p, GearItem{}, 0, p.position)) << "level 0 is no item";
}

TEST(Pickups, AnOrbOffersPowerupsToEachPlayerOnce) {
    WorldArena arena;
    World& world = arena.world;
    const uint16_t a = arena.player(Vec2{300.0f, 300.0f}).id;
    const uint16_t b = arena.player(Vec2{320.0f, 300.0f}).id;
    world.dropOrb(Vec2{300.0f, 300.0f}, 1);
    ASSERT_EQ(world.pickups.size(), 1u);
    world.takePickup(*world.findPlayer(a), world.pickups[0]);
    // The orb stays after one player's offer and is spent once the second player takes it.
    EXPECT_EQ(world.pickups[0].spent, 0);
    EXPECT_LT(world.findPlayer(a)->offer[0].powerup, 9);
    world.takePickup(*world.findPlayer(b), world.pickups[0]);
    EXPECT_EQ(world.pickups[0].spent, 1);
    const auto taken = arena.eventsOf(EventType::PickupTaken);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].a, 9 * 256 + 1);
}

TEST(Closets, ATrappedClosetSpringsOnceAndStaysShut) {
    WorldArena arena;
    World& world = arena.world;
    world.map.closets.push_back(MapPoint{300.0f, 300.0f, 0});
    // Trapped with trap kind 4.
    world.closets.push_back(Closet{1, 4, 0, {}});
    const uint16_t a = arena.player(Vec2{300.0f, 330.0f}).id;   // inside the 85-unit core
    const uint16_t b = arena.player(Vec2{300.0f, 428.0f}).id;   // 128 units: falloff 0.547
    // Command 5 opens the nearest closet for player a.
    world.command(a, 5, 0, 0);
    EXPECT_EQ(world.closets[0].sprung, 1);
    EXPECT_TRUE(world.closets[0].openers.empty());
    const PlayerState& pa = *world.findPlayer(a);
    const PlayerState& pb = *world.findPlayer(b);
    EXPECT_NEAR(150.0f - pa.health - pa.shield, 150.0f * 0.55f, 1e-3f);
    // b is 43 units past the 85-unit core over a 95-unit falloff: 82.5 × (1 − 43/95) ≈ 45.2
    // damage.
    EXPECT_NEAR(150.0f - pb.health - pb.shield, 150.0f * 0.55f * (1.0f - 43.0f / 95.0f), 1e-3f);
    const auto opened = arena.eventsOf(EventType::ClosetOpened);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].a, 4);
    EXPECT_EQ(arena.eventsOf(EventType::Explosion).size(), 1u);
    // A sprung closet produces no events from either command or openCloset.
    world.events.clear();
    world.command(b, 5, 0, 0);
    world.openCloset(*world.findPlayer(b), 0);
    EXPECT_TRUE(world.events.empty());
}

TEST(Closets, ADebuffTrapHitsEveryoneNearby) {
    WorldArena arena;
    World& world = arena.world;
    world.map.closets.push_back(MapPoint{300.0f, 300.0f, 0});
    world.closets.push_back(Closet{1, 5, 0, {}});
    const uint16_t a = arena.player(Vec2{300.0f, 340.0f}).id;
    // 151 units away, out of the trap's reach.
    const uint16_t far = arena.player(Vec2{300.0f, 451.0f}).id;
    world.command(a, 5, 0, 0);
    const auto opened = arena.eventsOf(EventType::ClosetOpened);
    ASSERT_EQ(opened.size(), 1u);
    // The event value carries the debuff index, checked to be below 3.
    const uint16_t t = static_cast<uint16_t>(opened[0].value);
    ASSERT_LT(t, 3);
    EXPECT_FLOAT_EQ(world.findPlayer(a)->debuffs[t], 14.0f);
    EXPECT_FLOAT_EQ(world.findPlayer(far)->debuffs[t], 0.0f);
}

TEST(Closets, AnOrdinaryClosetOpensOnceForEachPlayer) {
    WorldArena arena;
    World& world = arena.world;
    world.map.closets.push_back(MapPoint{300.0f, 300.0f, 0});
    world.map.closets.push_back(MapPoint{300.0f, 250.0f, 0});
    // Two default closets, untrapped.
    world.closets.assign(2, Closet{});
    const uint16_t a = arena.player(Vec2{300.0f, 340.0f}).id;
    // b is 111 units from the second closet, so its command reaches only the first.
    const uint16_t b = arena.player(Vec2{300.0f, 361.0f}).id;  // 61 units: just in reach
    world.command(a, 5, 0, 0);
    world.command(a, 5, 0, 0);  // the nearer one is done for a: nothing else within 62
    world.command(b, 5, 0, 0);
    EXPECT_EQ(world.closets[0].openers, (std::vector<uint16_t>{a, b}));
    EXPECT_TRUE(world.closets[1].openers.empty());
    EXPECT_EQ(arena.eventsOf(EventType::ClosetOpened).size(), 2u);
    world.findPlayer(b)->alive = 0;
    // Index 5 and −1 are ignored, with no new event.
    world.openCloset(*world.findPlayer(a), 5);  // out of range
    world.openCloset(*world.findPlayer(a), -1);
    EXPECT_EQ(arena.eventsOf(EventType::ClosetOpened).size(), 2u);
}

TEST(Closets, ContentOddsOnLevelOneAndLater) {
    for (const int32_t level : {1, 4}) {
        WorldArena arena(24, 16, 5, level);
        World& world = arena.world;
        const uint16_t id = arena.player(Vec2{300.0f, 300.0f}).id;
        int kinds[4] = {0, 0, 0, 0};
        int epic = 0;
        const int opens = 3000;
        for (int i = 0; i < opens; ++i) {
            // Each open resets the closet, gear, items and stat ups, so every open can place
            // whatever it rolls.
            world.closets.assign(1, Closet{});
            world.map.closets.assign(1, MapPoint{300.0f, 300.0f, 0});
            PlayerState& p = *world.findPlayer(id);
            p.items.clear();
            p.gear = {};
            p.statUps = {};
            world.events.clear();
            world.openCloset(p, 0);
            const auto opened = arena.eventsOf(EventType::ClosetOpened);
            ASSERT_EQ(opened.size(), 1u);
            ASSERT_LT(opened[0].a, 4);
            ++kinds[opened[0].a];
            if (opened[0].a == 0 && gearFromCode(static_cast<uint16_t>(opened[0].value)).quality == 2) ++epic;
        }
        const double gearShare = level < 2 ? 0.70 : 0.75;
        // Gear is 70 % of contents on level 1 and 75 % later; kind 1 takes half of the rest and
        // kind 3 a sixth.
        EXPECT_NEAR(kinds[0] / double(opens), gearShare, 0.03) << level;
        EXPECT_NEAR(kinds[1] / double(opens), (1.0 - gearShare) / 2.0, 0.03) << level;
        EXPECT_NEAR(kinds[3] / double(opens), (1.0 - gearShare) / 6.0, 0.02) << level;
        if (level < 2) {
            // Quality 2 gear never comes on level 1 and comes about 5 % of the time later.
            EXPECT_EQ(epic, 0);
        } else {
            EXPECT_NEAR(epic / double(opens), 0.05, 0.015);
        }
    }
}

TEST(Closets, TrapChanceGrowsWithTheLevel) {
    struct Case {
        int32_t level;
        double chance;
    };
    const Case cases[] = {{1, 0.0}, {3, 0.3}, {8, 0.6}};
    for (const Case& c : cases) {
        int closets = 0;
        int trapped = 0;
        int debuff = 0;
        // Forty seeded worlds per level; only the closets each world creates are counted.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            WorldConfig config;
            config.runSeed = seed;
            config.startLevel = c.level;
            const World world(config);
            for (const Closet& closet : world.closets) {
                ++closets;
                trapped += closet.trapped;
                debuff += closet.trap == 5;
            }
        }
        ASSERT_GT(closets, 60);
        EXPECT_NEAR(trapped / double(closets), c.chance, 0.12) << c.level;
        // About half of all closets carry trap 5, trapped or not, at every level.
        EXPECT_NEAR(debuff / double(closets), 0.5, 0.15) << c.level;
    }
}

TEST(Closets, GearThatFindsNoRoomIsDroppedBelowTheCloset) {
    WorldArena arena;
    World& world = arena.world;
    world.map.closets.push_back(MapPoint{300.0f, 300.0f, 0});
    PlayerState& p = arena.player(Vec2{300.0f, 340.0f});
    // All five gear slots and the bag are filled, so new gear finds no room.
    for (uint8_t s = 0; s < 5; ++s) p.gear[s] = GearItem{s, 0, 0, 1, 0, 0};
    for (int i = 0; i < 4; ++i) p.items.push_back(Item::fromSupplies(kSupplyCell, 20));
    // Contents are random, so opening is repeated until gear drops, up to 50 times.
    for (int attempt = 0; attempt < 50 && world.pickups.empty(); ++attempt) {
        world.closets.assign(1, Closet{});
        world.openCloset(p, 0);
    }
    ASSERT_EQ(world.pickups.size(), 1u);
    const Pickup& drop = world.pickups[0];
    EXPECT_EQ(drop.kind, 8);
    EXPECT_EQ(itemFromCode(drop.code).kind, kItemGear);
    EXPECT_EQ(drop.timed, 1);
    EXPECT_FLOAT_EQ(drop.life, 120.0f);
    EXPECT_FLOAT_EQ(drop.position.x, 300.0f);
    // The drop lies 34 units below the closet and disappears after 120 s.
    EXPECT_FLOAT_EQ(drop.position.y, 334.0f);
    EXPECT_FALSE(arena.eventsOf(EventType::BagFull).empty());
}
