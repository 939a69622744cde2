/*
 * Drives single enemies through updateEnemy in a small open arena to check each kind's behaviour.
 * It covers waking and giving up, the Lancer's charge, the Bomber's blast, Healer targeting, the
 * Tank aura, Elite bursts, Gunner haste and the Scout's contact cool-down. Each step advances the
 * tick, rebuilds the enemy grid and updates one enemy. The step counts assume 60 steps per second,
 * so 240 steps make 4 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "game/content.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

// One open room with one player in it.
struct Arena {
    World w{config(17)};
    uint16_t playerId = 0;

    // The room fills the map inside its one-cell wall. The distance field is computed once, for
    // the player's starting cell, and is not refreshed when tests later move the player.
    explicit Arena(int32_t width = 40, int32_t height = 20) {
        TileMap m = wallMap(width, height);
        addRoom(m, 1, 1, width - 2, height - 2, RoomMain, 0.0f, 1);
        install(w, std::move(m));
        playerId = w.addPlayer("p", 0);
        placePlayer(w, playerId, cellCentre(5, 10));
        w.refreshDistanceField();
    }
    PlayerState& player() { return *w.findPlayer(playerId); }
    // Enemies join room 0 at progress 0; the awake flag is then forced, so a test can skip the
    // wake-up check.
    Enemy& add(uint8_t kind, Vec2 at, bool awake = true) {
        Enemy& e = w.spawnEnemy(kind, at, 0, 0.0f, 0);
        e.awake = awake ? 1 : 0;
        return e;
    }
    // This is the same step as shotTicks takes: tick, grid rebuild, then one enemy's update.
    void update(Enemy& e) {
        w.tick += 1;
        w.rebuildEnemyGrid();
        w.updateEnemy(e);
    }
};

// Events are cleared each step, so a tick is recorded only when that step alone produced a Shot.
std::vector<uint32_t> shotTicks(World& w, Enemy& e, int steps) {
    std::vector<uint32_t> ticks;
    for (int i = 0; i < steps; ++i) {
        w.tick += 1;
        w.rebuildEnemyGrid();
        w.events.clear();
        w.updateEnemy(e);
        if (countEvents(w.events, EventType::Shot) > 0) ticks.push_back(w.tick);
    }
    return ticks;
}

// A sleeping Scout 100 units from the player may only notice it when (tick + id) is a multiple of
// 8, so it wakes within its first eight steps.
TEST(EnemySleep, SightWakesOnlyOnTheEnemysOwnEighthTick) {
    Arena a;
    Enemy& e = a.add(0, Vec2{a.player().position.x + 100.0f, a.player().position.y}, false);
    int woken = -1;
    for (int i = 0; i < 16 && woken < 0; ++i) {
        a.update(e);
        if (e.awake) woken = static_cast<int>(a.w.tick);
    }
    ASSERT_GE(woken, 0);
    EXPECT_EQ((static_cast<uint32_t>(woken) + e.id) & 7u, 0u);
}

// With the only player dead, an awake Gunner falls asleep after 4 s, that is 240 steps, with two
// steps allowed for rounding.
TEST(EnemySleep, AwakeEnemiesGiveUpFourSecondsAfterLosingEveryone) {
    Arena a;
    Enemy& e = a.add(1, cellCentre(30, 10));
    a.player().alive = 0;
    int steps = 0;
    while (e.awake && steps < 1000) {
        a.update(e);
        ++steps;
    }
    EXPECT_GE(steps, 240);
    EXPECT_LE(steps, 242);
}

// A zero cool-down and the player ten cells away start a charge on the first step. A wall across
// column 15 then blocks sight. With more than 0.3 s of charge left, the Lancer drops it without
// firing and waits 0.5 s; with less left, it still fires and waits 2.5 s.
TEST(Lancer, DropsTheChargeWhenSightIsLostEarlyAndFiresWhenLate) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        Arena a;
        const Vec2 at = cellCentre(20, 10);
        Enemy& e = a.add(3, at);
        e.attackCooldown = 0.0f;
        placePlayer(a.w, a.playerId, cellCentre(10, 10));
        a.update(e);
        ASSERT_EQ(e.actionState, 1);
        EXPECT_EQ(e.attackPose, 1);
        // Run the charge down to just above or just below 0.3 s, then block the line of fire.
        const float stopAt = late ? 0.29f : 0.35f;
        while (e.actionTime > stopAt) a.update(e);
        for (int32_t row = 1; row < 19; ++row) a.w.map.tiles[static_cast<size_t>(a.w.map.cellIndex(15, row))] = TileWall;
        a.w.events.clear();
        for (int i = 0; i < 30 && e.actionState == 1; ++i) a.update(e);
        EXPECT_EQ(e.actionState, 0);
        EXPECT_EQ(e.attackPose, 0);
        if (late) {
            EXPECT_EQ(countEvents(a.w.events, EventType::Shot), 1u);
            EXPECT_NEAR(e.attackCooldown, 2.5f, 0.02f);
        } else {
            EXPECT_EQ(countEvents(a.w.events, EventType::Shot), 0u);
            EXPECT_NEAR(e.attackCooldown, 0.5f, 0.02f);
        }
    }
}

// A Bomber 40 units away primes on its first step and explodes even after the player leaves. Its
// own blast (radius 88, damage 26) gives no score, kill or pickup, but still takes it off the
// room's alive count.
TEST(Bomber, PrimedBomberBlowsUpWithoutRewards) {
    Arena a;
    Enemy& e = a.add(2, Vec2{a.player().position.x + 40.0f, a.player().position.y});
    a.w.roomCounters[0].alive = 1;
    a.w.roomCounters[0].wavesLeft = 1;  // no room-clear orb in the way
    a.update(e);
    ASSERT_EQ(e.actionState, 1);
    // The player runs away: the bomber goes off all the same.
    placePlayer(a.w, a.playerId, cellCentre(35, 10));
    const int32_t scoreBefore = a.player().score;
    for (int i = 0; i < 40 && !e.dead; ++i) a.update(e);
    ASSERT_TRUE(e.dead);
    ASSERT_EQ(a.w.explosions.size(), 1u);
    EXPECT_EQ(a.w.explosions[0].radius, 88.0f);
    EXPECT_EQ(a.w.explosions[0].side, 1);
    EXPECT_FLOAT_EQ(a.w.explosions[0].damage, 26.0f);
    EXPECT_EQ(a.player().score, scoreBefore);
    EXPECT_EQ(a.player().kills, 0);
    EXPECT_TRUE(a.w.pickups.empty());
    EXPECT_EQ(a.w.roomCounters[0].alive, 0);
}

// The Healer skips the other Healer and the boss, though both are at 10 %, and skips the Gunner at
// 99.6 %, choosing the Scout at 50 %. Each step mends 3.5 % of maximum health plus 8, divided by
// 60.
TEST(Healer, MendsTheWeakestOrdinaryNeighbourOnly) {
    Arena a;
    placePlayer(a.w, a.playerId, cellCentre(35, 10));
    const Vec2 at = cellCentre(10, 10);
    a.add(4, at);
    Enemy& otherHealer = a.add(4, Vec2{at.x + 40.0f, at.y});
    Enemy& boss = a.add(7, Vec2{at.x, at.y + 80.0f});
    Enemy& almostFull = a.add(1, Vec2{at.x - 40.0f, at.y});
    Enemy& hurt = a.add(0, Vec2{at.x, at.y - 60.0f});
    otherHealer.health *= 0.1f;
    boss.health *= 0.1f;
    almostFull.health = almostFull.maxHealth * 0.996f;
    hurt.health = hurt.maxHealth * 0.5f;
    const float before = hurt.health;
    Enemy& healer = a.w.enemies[0];
    a.update(healer);
    EXPECT_EQ(healer.healTarget, hurt.id);
    EXPECT_NEAR(hurt.health - before, (0.035f * hurt.maxHealth + 8.0f) / 60.0f, 1e-4f);

    // Once the Scout is full, the only candidate left is above the line, so the target returns to
    // none.
    hurt.health = hurt.maxHealth;
    a.update(healer);
    EXPECT_EQ(healer.healTarget, 0xFFFF);  // 99.6 % is above the mending line
}

// A Tank gives its aura buff (HASTE for variant 2) for 0.35 s to a sleeping Gunner 100 units away.
// It gives none to another Tank or to a Gunner 300 units away. Since 0.35 s is 21 steps, the buff
// fades 21 steps after the Tank dies.
TEST(Tank, AuraLastsAFractionOfASecondAfterLeaving) {
    Arena a;
    placePlayer(a.w, a.playerId, cellCentre(35, 10));
    const Vec2 at = cellCentre(10, 10);
    Enemy& tank = a.add(5, at);
    tank.variant = 2;  // HASTE
    Enemy& ally = a.add(1, Vec2{at.x + 100.0f, at.y}, false);
    Enemy& otherTank = a.add(5, Vec2{at.x - 100.0f, at.y}, false);
    Enemy& far = a.add(1, Vec2{at.x + 300.0f, at.y}, false);
    a.update(a.w.enemies[0]);
    EXPECT_FLOAT_EQ(ally.buffTime[kBuffHaste], 0.35f);
    EXPECT_EQ(otherTank.buffTime[kBuffHaste], 0.0f);
    EXPECT_EQ(far.buffTime[kBuffHaste], 0.0f);
    // The tank dies: the buff runs out 21 steps later.
    a.w.enemies[0].dead = 1;
    int steps = 0;
    while (ally.buffTime[kBuffHaste] > 0.0f && steps < 100) {
        ally.awake = 1;
        a.update(ally);
        ++steps;
    }
    EXPECT_EQ(steps, 21);
}

// With buffs cleared and the dash pushed far off, an Elite fires three shots and then pauses.
// HASTE shortens the pause to 0.7 of 1.7 s but leaves the spacing within a burst unchanged.
TEST(Elite, BurstsOfThreeThenAPause) {
    for (const bool haste : {false, true}) {
        SCOPED_TRACE(haste);
        Arena a;
        Enemy& e = a.add(6, cellCentre(13, 10));
        e.buffTime = {};
        if (haste) e.buffTime[kBuffHaste] = 1e9f;
        e.actionTime = 1e6f;  // no dash in this test
        e.attackCooldown = 0.0f;
        const std::vector<uint32_t> ticks = shotTicks(a.w, e, 200);
        ASSERT_GE(ticks.size(), 4u);
        // 0.13 s apart within a burst: the cool-down reaches 0 on the 8th or 9th step.
        EXPECT_NEAR(static_cast<float>(ticks[1] - ticks[0]), 0.13f * 60.0f + 1.0f, 1.01f);
        EXPECT_EQ(ticks[2] - ticks[1], ticks[1] - ticks[0]);
        // Then the pause (1.7 s, or 1.19 s while HASTE) plus the step that rearms the burst.
        const float pause = (haste ? 1.19f : 1.7f) * 60.0f + 2.0f;
        EXPECT_NEAR(static_cast<float>(ticks[3] - ticks[2]), pause, 1.01f);
    }
}

TEST(Gunner, HasteSpeedsBothMovementAndFire) {
    float travelled[2];
    float cooldown[2];
    for (int haste = 0; haste < 2; ++haste) {
        Arena a(60, 20);
        placePlayer(a.w, a.playerId, cellCentre(32, 10));
        Enemy& e = a.add(1, cellCentre(5, 10));
        if (haste) e.buffTime[kBuffHaste] = 1e9f;
        const float x0 = e.position.x;
        for (int i = 0; i < 60; ++i) a.update(e);  // out of range: it walks in
        travelled[haste] = e.position.x - x0;
        // Close in and fire once.
        placePlayer(a.w, a.playerId, Vec2{e.position.x + 300.0f, e.position.y});
        e.attackCooldown = 0.0f;
        a.update(e);
        cooldown[haste] = e.attackCooldown;
    }
    EXPECT_GT(travelled[1], travelled[0] * 1.3f);
    EXPECT_LT(travelled[1], travelled[0] * 1.4f);
    EXPECT_GE(cooldown[0], 0.85f * 1.45f - 0.02f);
    EXPECT_LE(cooldown[1], 1.2f * 1.45f * 0.7f);
}

// A Scout 20 units from the player touches it on the first step and sets its contact cool-down to
// 0.7 s.
TEST(Scout, ContactDamageRespectsItsCooldown) {
    Arena a;
    Enemy& e = a.add(0, Vec2{a.player().position.x + 20.0f, a.player().position.y});
    a.update(e);
    EXPECT_NEAR(e.contactCooldown, 0.7f, 1e-6f);
}

}  // namespace
