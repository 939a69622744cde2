/*
 * Checks the World's combat rules one call at a time. Each test builds its own WorldArena, places
 * players, enemies, props and mines in it, and then calls a single World routine directly
 * (updateProjectiles, updateExplosions, updateStrikes, damagePlayer, explode, fireWeapon) rather
 * than a whole step, so no other system interferes with the result. Outcomes are read from player,
 * enemy and projectile fields, from the events collected through arena.eventsOf, and, for random
 * draws, from the generator's state. flyProjectiles is the one shared helper, and no state carries
 * over from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "world_arena.h"

namespace {

// Steps only the projectiles until the given one is gone or the step budget runs out.
void flyProjectiles(World& world, int steps) {
    // updateProjectiles only marks finished projectiles as done (the railgun test finds its done
    // slug still in the list), so they are erased after every step. An empty list therefore means
    // every spawned projectile has ended, and the loop stops before spending the rest of its
    // budget.
    for (int i = 0; i < steps && !world.projectiles.empty(); ++i) {
        world.updateProjectiles();
        std::erase_if(world.projectiles, [](const Projectile& p) { return p.done != 0; });
    }
}

}  // namespace

// segmentCircleHit returns the fraction of the way from a to b at which the segment first touches
// the circle. It returns 0 when a already lies inside the circle or on its rim, and -1 when there
// is no contact. Example: a circle at x = 50 with radius 10 is entered at x = 40, which is 40 /
// 100 = 0.4 of the way.
TEST(Combat, SegmentCircleHit) {
    struct Case {
        Vec2 a, b, c;
        float r;
        float want;
    };
    const Case cases[] = {
        {{0, 0}, {100, 0}, {50, 0}, 10, 0.4f},   // enters at x = 40
        {{0, 0}, {100, 0}, {0, 5}, 10, 0.0f},    // starts inside
        {{0, 0}, {100, 0}, {0, 10}, 10, 0.0f},   // on the rim counts as inside
        {{0, 0}, {100, 0}, {50, 20}, 10, -1.0f}, // passes beside it
        {{0, 0}, {30, 0}, {50, 0}, 10, -1.0f},   // stops short of it
        {{0, 0}, {0, 0}, {50, 0}, 10, -1.0f},    // no length
        {{100, 0}, {200, 0}, {50, 0}, 10, -1.0f} // circle behind the start
    };
    for (const Case& c : cases) EXPECT_NEAR(segmentCircleHit(c.a, c.b, c.c, c.r), c.want, 1e-5f);
}

// The rocket moves 540 / 60 = 9 units per step, so it covers the 120 units from x = 800 to the
// wall in about 14 steps and bursts 2 units short, at 918. Radius 96 is not passed in; the World
// supplies it. A projectile spawned with side argument 1 yields an explosion on side 0, the
// players' side.
TEST(Combat, RocketBurstsTwoUnitsBeforeTheWallOrWhereItsLifeEnds) {
    WorldArena arena;  // walls are cells 0 and 23: the right wall starts at x = 920
    World& world = arena.world;
    world.spawnProjectile(4, Vec2{800.0f, 300.0f}, Vec2{540.0f, 0.0f}, 55.0f, 1.6f, 1, 9);
    flyProjectiles(world, 60);
    ASSERT_EQ(world.explosions.size(), 1u);
    const PendingExplosion& wall = world.explosions[0];
    EXPECT_FLOAT_EQ(wall.position.x, 918.0f);
    EXPECT_FLOAT_EQ(wall.position.y, 300.0f);
    EXPECT_FLOAT_EQ(wall.radius, 96.0f);
    EXPECT_FLOAT_EQ(wall.damage, 55.0f);
    EXPECT_EQ(wall.side, 0);
    EXPECT_EQ(wall.owner, 9);
    ASSERT_EQ(arena.eventsOf(EventType::Hit).size(), 1u);
    EXPECT_EQ(arena.eventsOf(EventType::Hit)[0].a, 4);

    world.explosions.clear();
    // An enemy rocket that runs out of life in the open bursts where it is, on the enemy side.
    world.spawnProjectile(4, Vec2{300.0f, 300.0f}, Vec2{60.0f, 0.0f}, 30.0f, 0.05f, 0, 3);
    flyProjectiles(world, 10);
    ASSERT_EQ(world.explosions.size(), 1u);
    EXPECT_NEAR(world.explosions[0].position.x, 302.0f, 0.01f);  // two steps of flight
    EXPECT_EQ(world.explosions[0].side, 1);
}

TEST(Combat, PlasmaBouncesThreeTimesAndNotOffProps) {
    WorldArena arena;
    World& world = arena.world;
    // At 620 units per step-second the plasma crosses the arena several times within its 30 s
    // life. After three Bounce events, the next wall contact ends it with a single Hit event.
    world.spawnProjectile(5, Vec2{800.0f, 300.0f}, Vec2{620.0f, 0.0f}, 17.0f, 30.0f, 1, 1);
    flyProjectiles(world, 2000);
    EXPECT_TRUE(world.projectiles.empty());
    EXPECT_EQ(arena.eventsOf(EventType::Bounce).size(), 3u);
    const auto hits = arena.eventsOf(EventType::Hit);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].a, 4);

    world.events.clear();
    // Props end a plasma shot without a bounce. The desk loses the shot's full 17 damage from a
    // starting health of 55.
    const int32_t desk = arena.prop(15, 7, 2);  // a desk at x 600-640
    world.spawnProjectile(5, Vec2{400.0f, 300.0f}, Vec2{620.0f, 0.0f}, 17.0f, 30.0f, 1, 1);
    flyProjectiles(world, 60);
    EXPECT_TRUE(world.projectiles.empty());
    EXPECT_TRUE(arena.eventsOf(EventType::Bounce).empty());
    EXPECT_FLOAT_EQ(world.propHealth[static_cast<size_t>(desk)], 55.0f - 17.0f);
}

TEST(Combat, DamageThroughGuardArmourAndBuffs) {
    struct Case {
        float armour;
        bool armorBuff, exposed, guard;
        float want;
    };
    // The base hit is 40 each time. Armour of 100 halves it (20). The ARMOR buff halves and
    // EXPOSED multiplies by 1.5 (40 x 0.5 x 1.5 = 30). Guard halves (20). All three halvings
    // together give 40 x 0.5 x 0.5 x 0.5 = 5.
    const Case cases[] = {
        {0, false, false, false, 40.0f},
        {100, false, false, false, 20.0f},  // 100 armour halves
        {0, true, true, false, 30.0f},      // ARMOR halves, EXPOSED adds half again
        {0, false, false, true, 20.0f},     // Bastion guard halves first
        {100, true, false, true, 5.0f},
    };
    for (const Case& c : cases) {
        WorldArena arena;
        PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
        p.gearStats.armour = c.armour;
        if (c.armorBuff) p.buffs[kBuffArmor] = 5.0f;
        if (c.exposed) p.debuffs[kDebuffExposed] = 5.0f;
        if (c.guard) p.guard = 2.0f;
        // Health and shield are summed so that the check holds however the damage splits between
        // them.
        const float before = p.health + p.shield;
        arena.world.damagePlayer(p, 40.0f);
        EXPECT_NEAR(before - p.health - p.shield, c.want, 1e-4f) << c.armour << c.armorBuff << c.exposed << c.guard;
        const auto hurt = arena.eventsOf(EventType::PlayerHurt);
        ASSERT_EQ(hurt.size(), 1u);
        EXPECT_NEAR(hurt[0].value, c.want, 1e-4f);
    }
}

TEST(Combat, ShieldTakesDamageFirstAndProtectedPlayersTakeNone) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    // A fresh player has 100 health and 50 shield. The 30 damage stays in the shield (50 to 20).
    // The next 50 empties the shield, and the remaining 30 reaches health (100 to 70). The
    // PlayerHurt field a is 1 for the shield-only hit and 0 once health was touched.
    world.damagePlayer(p, 30.0f);
    EXPECT_FLOAT_EQ(p.shield, 20.0f);
    EXPECT_FLOAT_EQ(p.health, 100.0f);
    world.damagePlayer(p, 50.0f);
    EXPECT_FLOAT_EQ(p.shield, 0.0f);
    EXPECT_FLOAT_EQ(p.health, 70.0f);
    const auto hurt = arena.eventsOf(EventType::PlayerHurt);
    ASSERT_EQ(hurt.size(), 2u);
    EXPECT_EQ(hurt[0].a, 1);
    EXPECT_EQ(hurt[1].a, 0);

    struct Guarded {
        const char* what;
        void (*set)(World&, PlayerState&);
    };
    const Guarded guards[] = {
        {"invincible", [](World&, PlayerState& q) { q.invincible = 1; }},
        {"spawn guard", [](World&, PlayerState& q) { q.spawnGuard = 1.0f; }},
        {"dashing", [](World&, PlayerState& q) { q.dashTime = 0.1f; }},
        {"level cleared", [](World& w, PlayerState&) { w.levelState = 1; }},
    };
    // Each protection gets a fresh arena. The 500 damage would otherwise kill, and the test also
    // expects no event at all, not even PlayerHurt.
    for (const Guarded& g : guards) {
        WorldArena a;
        PlayerState& q = a.player(Vec2{300.0f, 300.0f});
        g.set(a.world, q);
        a.world.damagePlayer(q, 500.0f);
        EXPECT_FLOAT_EQ(q.health, 100.0f) << g.what;
        EXPECT_TRUE(a.world.events.empty()) << g.what;
    }
    // A dash does not protect from damage that goes straight to health.
    WorldArena a;
    PlayerState& q = a.player(Vec2{300.0f, 300.0f});
    q.dashTime = 0.1f;
    // hurtPlayer skips both the shield and the dash protection that damagePlayer applies.
    a.world.hurtPlayer(q, 10.0f);
    EXPECT_FLOAT_EQ(q.health, 90.0f);
    EXPECT_FLOAT_EQ(q.shield, 50.0f);
}

TEST(Combat, DeathClearsTimedStateAndEndsTheAbility) {
    WorldArena arena;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    p.buffs[kBuffFury] = 4.0f;
    p.debuffs[kDebuffSlowed] = 4.0f;
    p.abilityTime = 2.0f;
    p.rationTime = 1.0f;
    // Dying sets a 3 s respawn and clears buffs, debuffs and the ration timer. It also ends the
    // running ability and starts the role-0 recharge of 20 s.
    arena.world.damagePlayer(p, 1000.0f);
    EXPECT_FALSE(p.alive);
    EXPECT_FLOAT_EQ(p.health, 0.0f);
    EXPECT_EQ(p.deaths, 1);
    EXPECT_FLOAT_EQ(p.respawnTime, 3.0f);
    EXPECT_FLOAT_EQ(p.buffs[kBuffFury], 0.0f);
    EXPECT_FLOAT_EQ(p.debuffs[kDebuffSlowed], 0.0f);
    EXPECT_FLOAT_EQ(p.abilityTime, 0.0f);
    EXPECT_FLOAT_EQ(p.abilityRecharge, 20.0f);
    EXPECT_FLOAT_EQ(p.rationTime, 0.0f);
    EXPECT_EQ(arena.eventsOf(EventType::PlayerDied).size(), 1u);
    // A dead player takes no more damage.
    arena.world.damagePlayer(p, 10.0f);
    EXPECT_EQ(p.deaths, 1);
}

TEST(Combat, ExplosionFalloffAndSides) {
    struct Case {
        uint8_t side;
        float distance;  // from the centre to the player's centre
        float want;
    };
    // Radius 100, damage 60: full damage at the rim of the body, 60 % less at the blast's edge.
    const Case cases[] = {
        {1, 13.0f, 60.0f}, {2, 13.0f, 36.0f},  // a neutral blast hurts players at 60 %
        {0, 13.0f, 0.0f},                      // a player's blast never hurts players
        {1, 63.0f, 42.0f},                     // halfway: 1 - 0.6 x 0.5
        {1, 113.0f, 0.0f},                     // just outside the radius
    };
    // The falloff is measured from the player's body, which has radius 13 here. At distance 63 the
    // rim is 50 units out, half the radius, so the damage is 60 x (1 - 0.6 x 0.5) = 42. At 113 the
    // rim reaches exactly 100 and the damage is 0. A neutral blast (side 2) gives 60 % of the
    // amount, so 36.
    for (const Case& c : cases) {
        WorldArena arena;
        PlayerState& p = arena.player(Vec2{300.0f + c.distance, 300.0f});
        p.shield = 0.0f;
        arena.world.explode(PendingExplosion{Vec2{300.0f, 300.0f}, 100.0f, 60.0f, 0.0f, c.side, 0});
        EXPECT_NEAR(100.0f - p.health, c.want, 1e-3f) << int(c.side) << " " << c.distance;
        ASSERT_EQ(arena.eventsOf(EventType::Explosion).size(), 1u);
    }
}

TEST(Combat, BlastReachesPropsAndMinesAndChainsInOnePass) {
    WorldArena arena;
    World& world = arena.world;
    // Cells are 40 units wide, so cell (8, 7) is centred at (340, 300). The first mine is about 63
    // units from the blast and inside its 96 radius. The second is about 306 away and keeps its
    // fuse of -1.
    const int32_t barrel = arena.prop(8, 7, 1);  // centre (340, 300)
    world.mines.push_back(Mine{1, Vec2{320.0f, 360.0f}, -1.0f, 0});
    world.mines.push_back(Mine{2, Vec2{600.0f, 360.0f}, -1.0f, 0});
    world.queueExplosion(Vec2{300.0f, 300.0f}, 96.0f, 55.0f, 0, 1);
    world.updateExplosions();
    EXPECT_FALSE(world.map.propAlive[static_cast<size_t>(barrel)]);
    EXPECT_FLOAT_EQ(world.mines[0].fuse, 0.12f);
    EXPECT_FLOAT_EQ(world.mines[1].fuse, -1.0f);
    // The barrel's blast was queued during the pass and already counted down once in it.
    ASSERT_EQ(world.explosions.size(), 1u);
    EXPECT_FLOAT_EQ(world.explosions[0].radius, 105.0f);
    EXPECT_NEAR(world.explosions[0].delay, 0.08f - kStepSeconds, 1e-6f);
}

TEST(Combat, EmptyWeaponFiresTheRifleAndAmmunitionIsSpent) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    // The bitmask 0b11 holds weapons 0 and 1. One shot of weapon 1 spends one round and spawns 7
    // projectiles.
    p.weapons = 0b11;
    p.weapon = 1;
    p.ammo[1] = 2;
    world.fireWeapon(p);
    EXPECT_EQ(p.ammo[1], 1);
    EXPECT_EQ(world.projectiles.size(), 7u);

    p.ammo[1] = 0;
    world.projectiles.clear();
    world.events.clear();
    // Firing with no ammunition switches to weapon 0 and fires a single kind-0 projectile. The
    // Shot event then reports weapon 0 in a.
    world.fireWeapon(p);
    EXPECT_EQ(p.weapon, 0);
    ASSERT_EQ(world.projectiles.size(), 1u);
    EXPECT_EQ(world.projectiles[0].kind, 0);
    ASSERT_EQ(arena.eventsOf(EventType::Shot).size(), 1u);
    EXPECT_EQ(arena.eventsOf(EventType::Shot)[0].a, 0);

    p.weapon = 3;
    p.weapons = 0b1001;
    p.ammo[3] = 5;
    // With freeAmmo set, firing leaves the ammunition count unchanged.
    p.freeAmmo = 1;
    world.fireWeapon(p);
    EXPECT_EQ(p.ammo[3], 5);
}

TEST(Combat, ShotgunDrawsTwoFloatsPerPelletAndThreeWithCritChance) {
    for (const float crit : {0.0f, 0.1f}) {
        WorldArena arena;
        World& world = arena.world;
        PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
        p.weapons = 0b11;
        p.weapon = 1;
        p.ammo[1] = 10;
        p.gearStats.crit = crit;
        // A copy of the generator is advanced by the expected number of draws and compared by
        // state. Seven pellets draw 2 values each (14), or 3 each (21) when crit chance is above
        // zero.
        Pcg32 expected = world.rng;
        for (int i = 0; i < (crit > 0.0f ? 21 : 14); ++i) expected.next();
        world.fireWeapon(p);
        EXPECT_EQ(world.rng.state, expected.state) << crit;
    }
}

TEST(Combat, FireIntervalCarriesTheOvershootOfAShotDueInsideAStep) {
    WorldArena arena;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    // A cool-down of -0.01 means the shot was due 0.01 s inside the step. That overshoot is taken
    // off the next 0.14 s interval, giving 0.13. A large negative value such as -0.5 is not
    // carried over.
    p.fireCooldown = -0.01f;
    arena.world.fireWeapon(p);
    EXPECT_NEAR(p.fireCooldown, 0.14f - 0.01f, 1e-6f);
    p.fireCooldown = -0.5f;  // long idle: no carry
    arena.world.fireWeapon(p);
    EXPECT_NEAR(p.fireCooldown, 0.14f, 1e-6f);
}

TEST(Combat, RailgunPiercesEightEnemiesOnce) {
    WorldArena arena(40, 16);
    World& world = arena.world;
    for (int i = 0; i < 10; ++i) arena.enemy(0, Vec2{300.0f + 30.0f * static_cast<float>(i), 300.0f});
    // At 2400 units per second the slug moves 40 units per step through enemies spaced 30 apart.
    // It stops after 8 hits with 8 distinct ids, so no enemy counts twice and the last 2 are never
    // reached.
    world.spawnProjectile(3, Vec2{250.0f, 300.0f}, Vec2{2400.0f, 0.0f}, 75.0f, 0.6f, 1, 1);
    // No helper is used here, so the done slug stays in the list for inspection.
    for (int i = 0; i < 20 && !world.projectiles[0].done; ++i) world.updateProjectiles();
    ASSERT_EQ(world.projectiles.size(), 1u);
    const Projectile& slug = world.projectiles[0];
    EXPECT_EQ(slug.done, 1);
    EXPECT_EQ(slug.hits, 8);
    const std::set<uint16_t> ids(slug.hitIds.begin(), slug.hitIds.end());
    EXPECT_EQ(ids.size(), 8u);
}

TEST(Combat, NonPiercingShotStopsAtTheFirstEnemyItEnters) {
    WorldArena arena(40, 16);
    World& world = arena.world;
    arena.enemy(0, Vec2{360.0f, 300.0f});  // listed first but farther along
    arena.enemy(0, Vec2{320.0f, 300.0f});
    // The rocket moves 90 units in one step from x = 270, so its path reaches both enemies. It
    // bursts at the entry point of the nearer body, 320 - (6 + 11) = 303, even though the farther
    // enemy comes first in the list.
    world.spawnProjectile(4, Vec2{270.0f, 300.0f}, Vec2{5400.0f, 0.0f}, 55.0f, 1.0f, 1, 1);
    world.updateProjectiles();
    ASSERT_EQ(world.explosions.size(), 1u);
    // The rocket bursts where it entered the nearer body (radius 6 + 11).
    EXPECT_NEAR(world.explosions[0].position.x, 320.0f - 17.0f, 1e-3f);
}

TEST(Combat, PlayerShotsSetOffUnarmedMines) {
    // A mine with fuse -1 is unarmed, and a player's shot sets its fuse to 0. The rifle shot (kind
    // 0) ends there, while the piercing kind 3 flies on.
    for (const uint8_t kind : {uint8_t{0}, uint8_t{3}}) {
        WorldArena arena;
        World& world = arena.world;
        world.mines.push_back(Mine{1, Vec2{310.0f, 300.0f}, -1.0f, 0});
        world.spawnProjectile(kind, Vec2{290.0f, 300.0f}, Vec2{980.0f, 0.0f}, 12.0f, 0.9f, 1, 1);
        world.updateProjectiles();
        EXPECT_FLOAT_EQ(world.mines[0].fuse, 0.0f);
        EXPECT_EQ(world.projectiles[0].done, kind == 3 ? 0 : 1) << "only a piercing slug flies on";
    }
}

TEST(Combat, HealingDartHealsTheFirstOtherPlayerAndScoresTheHealer) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& healer = arena.player(Vec2{300.0f, 300.0f}, 2);
    const uint16_t healerId = healer.id;
    PlayerState& hurt = arena.player(Vec2{340.0f, 300.0f});
    hurt.health = 50.0f;
    const uint16_t hurtId = hurt.id;
    // The dart (kind 10) passes its healer's own body at the spawn point and heals the first other
    // player by its damage value, 4. The healer scores 4 x 5.5 = 22.
    world.spawnProjectile(10, Vec2{300.0f, 300.0f}, Vec2{760.0f, 0.0f}, 4.0f, 0.75f, 1, healerId);
    flyProjectiles(world, 10);
    EXPECT_FLOAT_EQ(world.findPlayer(hurtId)->health, 54.0f);
    EXPECT_EQ(world.findPlayer(healerId)->score, 22);  // 4 x 5.5
    const auto hits = arena.eventsOf(EventType::Hit);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].a, 32);
    EXPECT_EQ(hits[0].b, hurtId);
}

TEST(Combat, EnemyShotHurtsThePlayerItReaches) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{400.0f, 300.0f});
    // Enemy shots also hit shields first: 8 damage takes the shield from 50 to 42.
    world.spawnProjectile(6, Vec2{300.0f, 300.0f}, Vec2{600.0f, 0.0f}, 8.0f, 2.0f, 0, 5);
    flyProjectiles(world, 30);
    EXPECT_TRUE(world.projectiles.empty());
    EXPECT_FLOAT_EQ(p.shield, 42.0f);
}

TEST(Combat, StrikesResolveByKind) {
    WorldArena arena;
    World& world = arena.world;
    const uint16_t tankId = arena.player(Vec2{300.0f, 300.0f}, 1).id;
    const uint16_t dasherId = arena.player(Vec2{310.0f, 300.0f}, 2).id;
    const uint16_t dpsId = arena.player(Vec2{320.0f, 300.0f}, 0).id;
    // Players are looked up by id only after all three have been added, so no reference is held
    // across an addition.
    PlayerState& tank = *world.findPlayer(tankId);
    PlayerState& dasher = *world.findPlayer(dasherId);
    PlayerState& dps = *world.findPlayer(dpsId);
    tank.abilityTime = 1.0f;
    dasher.dashTime = 0.1f;
    world.strikes.push_back(AreaStrike{1, 1, Vec2{300.0f, 300.0f}, 100.0f, 0.01f, 0.5f, 0.0f, 0, 0});
    world.strikes.push_back(AreaStrike{2, 2, Vec2{600.0f, 300.0f}, 125.0f, 0.01f, 0.8f, 75.0f, 7, 0});
    world.strikes.push_back(AreaStrike{3, 0, Vec2{600.0f, 400.0f}, 90.0f, 0.5f, 1.0f, 40.0f, 0, 0});
    world.events.clear();
    world.updateStrikes();
    const std::vector<GameEvent> disrupted = arena.eventsOf(EventType::Disrupted);
    ASSERT_EQ(disrupted.size(), 1u);
    EXPECT_EQ(disrupted[0].x, 300.0f);
    EXPECT_EQ(disrupted[0].y, 300.0f);
    EXPECT_EQ(disrupted[0].value, 100.0f);
    EXPECT_EQ(disrupted[0].a, 0);
    EXPECT_EQ(disrupted[0].b, 0);
    // The disruption empties the energy of the TANK running BULWARK, drains it for 4 s, and ends
    // the ability with a 12 s recharge. The dashing role-2 player keeps its energy, and the role-0
    // player is not drained.
    EXPECT_FLOAT_EQ(tank.energy, 0.0f);
    EXPECT_FLOAT_EQ(tank.drained, 4.0f);
    EXPECT_FLOAT_EQ(tank.abilityTime, 0.0f);
    EXPECT_FLOAT_EQ(tank.abilityRecharge, 12.0f);
    EXPECT_FLOAT_EQ(dasher.energy, 100.0f);
    EXPECT_FLOAT_EQ(dps.drained, 0.0f);
    // The second strike's 0.01 s fuse ran out in this call and queued an explosion for owner 7.
    // The third strike's 0.5 s fuse is still running.
    ASSERT_EQ(world.explosions.size(), 1u);  // the meteor's fuse still runs
    EXPECT_EQ(world.explosions[0].side, 0);
    EXPECT_EQ(world.explosions[0].owner, 7);
    EXPECT_EQ(world.strikes[2].done, 0);
}

// The Bastion fires no projectile: each shot guards every living player within 240 units, the
// TANK himself included, and reports itself with the blast's reach.
TEST(Combat, BastionGuardsEveryLivingPlayerWithin240Units) {
    WorldArena arena;
    World& world = arena.world;
    const uint16_t tankId = arena.player(Vec2{300.0f, 300.0f}, 1).id;
    struct Case {
        const char* name;
        Vec2 at;
        bool alive;
        bool guarded;
    };
    const Case cases[] = {
        {"inside", {300.0f, 450.0f}, true, true},
        {"on the rim", {300.0f, 540.0f}, true, true},     // squared distance 57600 exactly
        {"just beyond", {300.0f, 541.0f}, true, false},
        {"dead", {320.0f, 300.0f}, false, false},
    };
    std::vector<uint16_t> ids;
    // Only ids are kept while players are added, and the shooter is looked up afterwards.
    for (const Case& c : cases) {
        PlayerState& q = arena.player(c.at);
        q.alive = c.alive ? 1 : 0;
        ids.push_back(q.id);
    }
    PlayerState& shooter = *world.findPlayer(tankId);
    shooter.weapons = 0b10000001;
    shooter.weapon = kWeaponBastion;
    shooter.ammo[kWeaponBastion] = 5;
    world.fireWeapon(shooter);

    EXPECT_TRUE(world.projectiles.empty());
    // The shooter gets the same 2.5 s guard as everyone reached. One round is spent, and the
    // cool-down is the weapon's full fire interval.
    EXPECT_EQ(shooter.guard, 2.5f);
    EXPECT_EQ(shooter.ammo[kWeaponBastion], 4);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(world.findPlayer(ids[i])->guard, cases[i].guarded ? 2.5f : 0.0f) << cases[i].name;
    }
    const std::vector<GameEvent> used = arena.eventsOf(EventType::ActionUsed);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].value, 240.0f);
    EXPECT_EQ(used[0].a, 10);
    EXPECT_EQ(used[0].b, shooter.id);
    EXPECT_EQ(used[0].x, 300.0f);
    EXPECT_NEAR(shooter.fireCooldown, weaponInfo(kWeaponBastion).fireInterval, 1e-6f);
}

TEST(Combat, Multipliers) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    EXPECT_FLOAT_EQ(world.damageMultiplier(p), 1.0f);
    EXPECT_FLOAT_EQ(world.fireRateMultiplier(p), 1.0f);
    p.statUps[kStatDamage] = 2;
    p.buffs[kBuffFury] = 1.0f;
    p.abilityTime = 1.0f;  // OVERDRIVE
    // Two damage stat-ups give 1.3, FURY 1.75, and OVERDRIVE 1.25. WEAKENED then multiplies by
    // 0.6.
    EXPECT_NEAR(world.damageMultiplier(p), 1.3f * 1.75f * 1.25f, 1e-5f);
    p.debuffs[kDebuffWeakened] = 1.0f;
    EXPECT_NEAR(world.damageMultiplier(p), 1.3f * 1.75f * 0.6f * 1.25f, 1e-5f);
    p.statUps[kStatFireRate] = 3;
    p.buffs[kBuffHaste] = 1.0f;
    // Three fire-rate stat-ups and HASTE together give 1.3 x 1.3, and OVERDRIVE adds 1.35.
    EXPECT_NEAR(world.fireRateMultiplier(p), 1.3f * 1.3f * 1.35f, 1e-5f);
    p.role = 1;  // a TANK's active ability is not OVERDRIVE
    // With role 1 the running ability adds no fire-rate factor and multiplies damage by 0.6
    // instead of 1.25.
    EXPECT_NEAR(world.fireRateMultiplier(p), 1.3f * 1.3f, 1e-5f);
    EXPECT_NEAR(world.damageMultiplier(p), 1.3f * 1.75f * 0.6f * 0.6f, 1e-5f);
}

TEST(Combat, BlastsHurtEnemiesWithFalloffFromTheirBodies) {
    struct Case {
        uint8_t side;
        float distance;  // centre to the Scout's centre; its body has radius 11
        float want;
    };
    // The Scout's body has radius 11, so at distance 61 the rim is 50 units out and the damage is
    // 60 x 0.7 = 42. At 112 the rim is 101 away, beyond the radius. Neutral blasts (side 2) hurt
    // enemies in full, while side 1 spares them.
    const Case cases[] = {
        {0, 11.0f, 60.0f}, {2, 11.0f, 60.0f},  // neutral blasts hurt enemies in full
        {0, 61.0f, 42.0f},                     // halfway to the edge
        {0, 112.0f, 0.0f},                     // body beyond the radius
        {1, 11.0f, 0.0f},                      // an enemy's blast spares enemies
    };
    for (const Case& c : cases) {
        WorldArena arena;
        arena.enemy(0, Vec2{300.0f + c.distance, 300.0f});
        arena.world.explode(PendingExplosion{Vec2{300.0f, 300.0f}, 100.0f, 60.0f, 0.0f, c.side, 0});
        // Enemies made by the arena start with 1e6 health, so the damage taken is 1e6 minus what
        // remains.
        EXPECT_NEAR(1e6f - arena.world.enemies[0].health, c.want, 0.1f) << int(c.side) << " " << c.distance;
    }
}

TEST(Combat, EachPiercedEnemyIsDamagedOnce) {
    WorldArena arena(40, 16);
    World& world = arena.world;
    const uint16_t shooter = arena.player(Vec2{100.0f, 500.0f}).id;
    for (int i = 0; i < 3; ++i) arena.enemy(1, Vec2{300.0f + 30.0f * static_cast<float>(i), 300.0f});
    world.spawnProjectile(3, Vec2{250.0f, 300.0f}, Vec2{2400.0f, 0.0f}, 75.0f, 0.6f, 1, shooter);
    // The loop runs all 20 updates, including ones after the slug is done, to show that a finished
    // slug deals no further damage. Each of the 3 enemies loses 75, and the shooter's score equals
    // the total, 3 x 75 = 225.
    for (int i = 0; i < 20; ++i) world.updateProjectiles();
    for (const Enemy& e : world.enemies) EXPECT_FLOAT_EQ(1e6f - e.health, 75.0f);
    EXPECT_EQ(world.findPlayer(shooter)->score, 225);
}
