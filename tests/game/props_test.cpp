/*
 * Drives World's handling of props, spills and mines through a WorldArena. damageProp destroys
 * props, which may queue explosions, start spills or drop pickups. startSpill and updateSpills
 * spread a hazard through one room, and updateMines arms mines and runs their fuses before
 * queueing bursts. Most tests call one update function per simulated step. The mine tests call
 * step() so the explosion stage runs in its usual order after the mines.
 */
#include <gtest/gtest.h>

#include "world_arena.h"

TEST(Props, DestroyedPropsBurstByKind) {
    struct Case {
        uint8_t kind;
        size_t blasts;
        float radius, damage, delay;
        uint8_t spill;  // 0 none
    };
    // Barrels queue a large blast. Canisters queue a smaller one plus a spill, kind 1 fire or kind
    // 2 gas. Desks leave nothing. Every blast has side 2 and owner 0.
    const Case cases[] = {
        {1, 1, 105.0f, 45.0f, 0.08f, 0},  // barrel
        {6, 1, 70.0f, 22.0f, 0.05f, 1},   // fire canister
        {7, 1, 70.0f, 22.0f, 0.05f, 2},   // gas canister
        {2, 0, 0.0f, 0.0f, 0.0f, 0},      // desk
    };
    for (const Case& c : cases) {
        WorldArena arena;
        World& world = arena.world;
        const int32_t index = arena.prop(10, 6, c.kind);
        world.damageProp(index, 1000.0f);
        EXPECT_FALSE(world.map.propAlive[static_cast<size_t>(index)]);
        EXPECT_EQ(world.map.propAt(10, 6), -1);
        const auto destroyed = arena.eventsOf(EventType::PropDestroyed);
        ASSERT_EQ(destroyed.size(), 1u);
        EXPECT_EQ(destroyed[0].a, index);
        EXPECT_EQ(destroyed[0].b, c.kind);
        // Cells are 40 units and positions are taken at cell centres, so cell 10 gives 10 x 40 +
        // 20 = 420.
        EXPECT_FLOAT_EQ(destroyed[0].x, 420.0f);
        ASSERT_EQ(world.explosions.size(), c.blasts) << int(c.kind);
        if (c.blasts) {
            const PendingExplosion& e = world.explosions[0];
            EXPECT_FLOAT_EQ(e.radius, c.radius);
            EXPECT_FLOAT_EQ(e.damage, c.damage);
            EXPECT_FLOAT_EQ(e.delay, c.delay);
            EXPECT_EQ(e.side, 2);
            EXPECT_EQ(e.owner, 0);
        }
        ASSERT_EQ(world.spills.size(), c.spill ? 1u : 0u);
        if (c.spill) {
            EXPECT_EQ(world.spills[0].kind, c.spill);
            // Fire spills last 7 s and gas spills 9 s.
            EXPECT_FLOAT_EQ(world.spills[0].duration, c.spill == 1 ? 7.0f : 9.0f);
            EXPECT_EQ(world.spills[0].room, 0);
        }
        // Damage to a prop that is already gone changes nothing.
        world.events.clear();
        world.damageProp(index, 1000.0f);
        // Negative and out-of-range prop indices are ignored without events.
        world.damageProp(-1, 1.0f);
        world.damageProp(99, 1.0f);
        EXPECT_TRUE(world.events.empty());
    }
}

TEST(Props, PropsSurviveUntilTheirHealthRunsOut) {
    WorldArena arena;
    World& world = arena.world;
    const int32_t crate = arena.prop(10, 6, 0);
    // A crate has 30 health: 29 damage leaves it standing and raises no event, and one more
    // destroys it.
    world.damageProp(crate, 29.0f);
    EXPECT_TRUE(world.map.propAlive[static_cast<size_t>(crate)]);
    EXPECT_TRUE(world.events.empty());
    world.damageProp(crate, 1.0f);
    EXPECT_FALSE(world.map.propAlive[static_cast<size_t>(crate)]);
}

TEST(Props, CratesDropFoodAmmunitionOrAMealThirtyPercentOfTheTime) {
    WorldArena arena(60, 60);
    World& world = arena.world;
    int counts[3] = {0, 0, 0};
    int drops = 0;
    const int crates = 2000;
    for (int i = 0; i < crates; ++i) {
        // Each of the 2000 crates gets its own cell, since at most 35 rows of 58 are used.
        const int32_t index = arena.prop(1 + i % 58, 1 + (i / 58) % 58, 0);
        world.pickups.clear();
        world.damageProp(index, 100.0f);
        if (world.pickups.empty()) continue;
        ASSERT_EQ(world.pickups.size(), 1u);
        const Pickup& drop = world.pickups[0];
        ASSERT_LE(drop.kind, 2);
        EXPECT_EQ(drop.timed, 1);
        EXPECT_FLOAT_EQ(drop.life, 45.0f);
        ++counts[drop.kind];
        ++drops;
    }
    // The drop share's standard error is about sqrt(0.3 x 0.7 / 2000) = 0.010, so the band is four
    // of them. With about 600 drops, the food share's standard error is about 0.02 against a 0.07
    // band.
    EXPECT_NEAR(drops / double(crates), 0.30, 0.04);
    EXPECT_NEAR(counts[0] / double(drops), 0.50, 0.07);  // food
    EXPECT_NEAR(counts[2] / double(drops), 0.35, 0.07);  // ammunition
    EXPECT_NEAR(counts[1] / double(drops), 0.15, 0.05);  // meal
}

TEST(Spills, ReachGrowsFromSeventyAndStopsAtTheRoom) {
    // Room 0 spans cells 1-22; the corridor cell (23, 7) next to it belongs to no room.
    WorldArena arena(26, 16);
    World& world = arena.world;
    // The corridor cell is opened as floor but left out of every room. A player stands there 60
    // units from the spill origin, yet outside its room.
    world.map.tiles[static_cast<size_t>(world.map.cellIndex(23, 7))] = TileFloor;
    world.map.roomGrid[static_cast<size_t>(world.map.cellIndex(23, 7))] = kNoRoom;
    const Vec2 origin{880.0f, 300.0f};
    const uint16_t nearId = arena.player(Vec2{origin.x - 60.0f, 300.0f}).id;
    const uint16_t farId = arena.player(Vec2{origin.x - 300.0f, 300.0f}).id;
    const uint16_t corridorId = arena.player(Vec2{940.0f, 300.0f}).id;
    world.startSpill(0, origin, 2);
    ASSERT_EQ(arena.eventsOf(EventType::SpillStarted).size(), 1u);

    // First strike at once with reach 70 + 380 x dt: only the near player.
    world.updateSpills();
    // Gas does 13 per second in strikes every 0.25 s, so each strike costs 3.25. The first strike
    // reaches 70 + 380 / 60 = 76.3, which covers the player 60 away.
    EXPECT_FLOAT_EQ(world.findPlayer(nearId)->health, 100.0f - 3.25f);
    EXPECT_FLOAT_EQ(world.findPlayer(farId)->health, 100.0f);
    // The 0.25 s later strikes reach 165, 260 and then 355 units.
    for (int i = 0; i < 45; ++i) world.updateSpills();
    EXPECT_FLOAT_EQ(world.findPlayer(farId)->health, 100.0f - 3.25f);
    // Running past the 9 s gas duration ends the spill without its ever touching the corridor
    // player.
    for (int i = 0; i < 9 * 60; ++i) world.updateSpills();
    EXPECT_FLOAT_EQ(world.findPlayer(corridorId)->health, 100.0f);
    EXPECT_TRUE(world.spills.empty());
}

TEST(Spills, DamagePerSecond) {
    struct Case {
        uint8_t kind;
        bool guard;
        float wantHealthAndShield;
    };
    // Fire takes 27 per second from shield and health together. Gas takes 13 from health alone,
    // and only 6.5 while guarding.
    const Case cases[] = {
        {1, false, 27.0f},  // fire goes through damagePlayer: shield first
        {2, false, 13.0f},  // gas ignores shields
        {2, true, 6.5f},    // Bastion's guard halves gas
    };
    for (const Case& c : cases) {
        WorldArena arena;
        World& world = arena.world;
        PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
        p.gearStats.armour = c.kind == 2 ? 100.0f : 0.0f;  // armour does nothing against gas
        world.startSpill(0, Vec2{300.0f, 300.0f}, c.kind);
        for (int i = 0; i < 60; ++i) {
            // The guard is set before every update so it is up at each strike.
            if (c.guard) p.guard = 1.0f;
            world.updateSpills();
        }
        EXPECT_NEAR(150.0f - p.health - p.shield, c.wantHealthAndShield, 1e-3f) << int(c.kind) << c.guard;
        if (c.kind == 2) {
            EXPECT_FLOAT_EQ(p.shield, 50.0f);
        }
    }
}

TEST(Spills, ASecondCanisterExtendsTheSpillOfItsKind) {
    WorldArena arena;
    World& world = arena.world;
    world.startSpill(0, Vec2{300.0f, 300.0f}, 2);
    for (int i = 0; i < 300; ++i) world.updateSpills();  // 5 s
    world.events.clear();
    world.startSpill(0, Vec2{500.0f, 300.0f}, 2);
    ASSERT_EQ(world.spills.size(), 1u);
    // A second gas canister in the same room joins the running spill, taking its duration from 9
    // to 10.4, and raises no SpillStarted event.
    EXPECT_NEAR(world.spills[0].duration, 10.4f, 1e-3f);
    EXPECT_TRUE(world.events.empty());
    world.startSpill(0, Vec2{500.0f, 300.0f}, 1);  // fire is a spill of its own
    EXPECT_EQ(world.spills.size(), 2u);
    world.startSpill(5, Vec2{500.0f, 300.0f}, 1);  // no such room
    EXPECT_EQ(world.spills.size(), 2u);
}

TEST(Spills, FireBurnsPropsAndCanStartGasInTheSamePass) {
    WorldArena arena;
    World& world = arena.world;
    const int32_t gas = arena.prop(8, 7, 7);  // 12 health: two fire ticks
    const int32_t desk = arena.prop(9, 7, 2);  // desks do not burn
    world.startSpill(0, Vec2{300.0f, 300.0f}, 1);
    // Fire strikes props at once and then every 0.25 s. The 12-health gas canister survives the
    // first strike and falls to the second, after 15 more steps.
    world.updateSpills();
    EXPECT_TRUE(world.map.propAlive[static_cast<size_t>(gas)]);
    for (int i = 0; i < 15; ++i) world.updateSpills();
    ASSERT_FALSE(world.map.propAlive[static_cast<size_t>(gas)]);
    EXPECT_TRUE(world.map.propAlive[static_cast<size_t>(desk)]);
    ASSERT_EQ(world.spills.size(), 2u);
    EXPECT_EQ(world.spills[1].kind, 2);
    // The gas spill appended during the pass was updated in it: it has run one step and struck.
    EXPECT_FLOAT_EQ(world.spills[1].elapsed, kStepSeconds);
    EXPECT_FLOAT_EQ(world.spills[1].tick, 0.25f - kStepSeconds);
}

TEST(Mines, ArmWithinThirtyUnitsAndBurstHalfASecondLater) {
    WorldArena arena;
    World& world = arena.world;
    // The player starts 31 units away, just outside the 30-unit arming range.
    const uint16_t id = arena.player(Vec2{300.0f, 331.0f}).id;
    world.mines.push_back(Mine{1, Vec2{300.0f, 300.0f}, -1.0f, 0});
    world.updateMines();
    EXPECT_LT(world.mines[0].fuse, 0.0f) << "31 units away";
    world.findPlayer(id)->position.y = 330.0f;
    world.updateMines();
    // Arming sets a 0.5 s fuse, which the 30 steps of 1/60 s then run out even after the player
    // leaves. The burst has radius 100 and 60 damage, hits side 2 and has no delay.
    EXPECT_FLOAT_EQ(world.mines[0].fuse, 0.5f);
    EXPECT_EQ(arena.eventsOf(EventType::MineArmed).size(), 1u);
    world.findPlayer(id)->position.y = 500.0f;  // leaving does not disarm it
    int steps = 0;
    while (!world.mines[0].exploded && steps < 100) {
        world.updateMines();
        ++steps;
    }
    EXPECT_EQ(steps, 30);
    ASSERT_EQ(world.explosions.size(), 1u);
    const PendingExplosion& e = world.explosions[0];
    EXPECT_FLOAT_EQ(e.radius, 100.0f);
    EXPECT_FLOAT_EQ(e.damage, 60.0f);
    EXPECT_EQ(e.side, 2);
    EXPECT_FLOAT_EQ(e.delay, 0.0f);
}

// The burst a mine queues at the end of its fuse goes off in the same step's explosion stage: no
// step passes between the fuse running out and the damage.
TEST(Mines, AMineWhoseFuseRunsOutBurstsInThatSameStep) {
    WorldArena arena;
    World& world = arena.world;
    const uint16_t id = arena.player(Vec2{300.0f, 360.0f}).id;
    // A fuse of 1.5 steps survives the first step with half a step left and runs out in the
    // second.
    world.mines.push_back(Mine{1, Vec2{300.0f, 300.0f}, 1.5f * kStepSeconds, 0});
    world.step();
    EXPECT_EQ(world.mines.size(), 1u) << "one step of fuse is still left";
    EXPECT_TRUE(arena.eventsOf(EventType::Explosion).empty());
    world.events.clear();

    const PlayerState& p = *world.findPlayer(id);
    const float before = p.health + p.shield;
    world.step();
    const std::vector<GameEvent> blasts = arena.eventsOf(EventType::Explosion);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].x, 300.0f);
    // The event's value carries the blast radius of 100.
    EXPECT_EQ(blasts[0].value, 100.0f);
    EXPECT_TRUE(world.explosions.empty());
    EXPECT_TRUE(world.mines.empty());
    EXPECT_LT(p.health + p.shield, before);
}

TEST(Mines, ThePlayerWhoArmedItTakesSixtyPercentOfTheFalloffInAStep) {
    WorldArena arena;
    World& world = arena.world;
    const uint16_t id = arena.player(Vec2{300.0f, 313.0f}).id;  // body touching the centre
    world.mines.push_back(Mine{1, Vec2{300.0f, 300.0f}, -1.0f, 0});
    // 40 steps cover the arming, the 30-step fuse and the burst. A player touching the centre
    // loses 36, which is 60 percent of the 60 damage.
    for (int i = 0; i < 40; ++i) world.step();
    const PlayerState& p = *world.findPlayer(id);
    EXPECT_NEAR(150.0f - p.health - p.shield, 36.0f, 1e-3f);
    EXPECT_TRUE(world.mines.empty());
}

TEST(Spills, EnemiesInTheRoomBurnAndBossesLess) {
    struct Case {
        uint8_t spill;
        uint8_t enemyKind;
        float wantPerSecond;
    };
    // In the room, fire burns ordinary enemies for 28 per second and gas for 16. The kind 7 boss
    // takes 30 percent of the fire, 8.4.
    const Case cases[] = {{1, 0, 28.0f}, {2, 0, 16.0f}, {1, 7, 8.4f}};
    for (const Case& c : cases) {
        WorldArena arena;
        arena.enemy(c.enemyKind, Vec2{340.0f, 300.0f}).health = 1000.0f;
        arena.world.startSpill(0, Vec2{300.0f, 300.0f}, c.spill);
        for (int i = 0; i < 60; ++i) arena.world.updateSpills();
        EXPECT_NEAR(1000.0f - arena.world.enemies[0].health, c.wantPerSecond, 0.1f) << int(c.spill) << int(c.enemyKind);
    }
}
