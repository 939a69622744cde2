#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/content.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

struct Fixture {
    World w{config(31)};
    uint16_t playerId = 0;
    int32_t mainRoom = 0;
    int32_t sideRoom = 0;

    Fixture() {
        TileMap m = wallMap(40, 20);
        mainRoom = addRoom(m, 1, 1, 15, 15, RoomMain, 0.2f, 1);
        sideRoom = addRoom(m, 20, 1, 15, 15, RoomSide, 0.2f);
        install(w, std::move(m));
        playerId = w.addPlayer("p", 0);
        placePlayer(w, playerId, cellCentre(5, 5));
    }
    PlayerState& player() { return *w.findPlayer(playerId); }
    Enemy& add(uint8_t kind, int32_t room, Vec2 at) {
        Enemy& e = w.spawnEnemy(kind, at, room, 0.0f, 0);
        e.awake = 1;
        return e;
    }
};

TEST(EnemyDamage, ShieldFirstArmorHalvesAndOnlyWhatWasLeftScores) {
    Fixture f;
    Enemy& e = f.add(6, f.mainRoom, cellCentre(8, 8));
    e.shield = 10.0f;
    e.health = 5.0f;
    e.buffTime = {};
    e.buffTime[kBuffArmor] = 1e9f;
    f.w.roomCounters[0].wavesLeft = 1;  // the room is not cleared by this kill
    f.w.events.clear();
    f.w.damageEnemy(e, 30.0f, f.playerId);
    EXPECT_TRUE(e.dead);
    EXPECT_EQ(e.shield, 0.0f);
    ASSERT_FALSE(f.w.events.empty());
    const GameEvent& hit = f.w.events[0];
    EXPECT_EQ(hit.type, static_cast<uint8_t>(EventType::Hit));
    EXPECT_EQ(hit.value, 15.0f);
    EXPECT_EQ(hit.a, 9 + 2);
    EXPECT_EQ(hit.b, e.id);
    // 15 for the damage, 100 x 1 x 0.3 = 30 for the Elite kill.
    EXPECT_EQ(f.player().score, 45);
    EXPECT_EQ(f.player().kills, 1);
}

TEST(EnemyDamage, HitFlagsFollowShieldAndCritical) {
    struct Case {
        float shield;
        uint8_t crit;
        uint16_t flags;
    };
    const Case cases[] = {{0.0f, 0, 8}, {0.0f, 1, 24}, {5.0f, 0, 9}, {5.0f, 1, 25}};
    for (const Case& c : cases) {
        Fixture f;
        Enemy& e = f.add(1, f.mainRoom, cellCentre(8, 8));
        e.shield = c.shield;
        f.w.critHit = c.crit;
        f.w.events.clear();
        f.w.damageEnemy(e, 1.0f, 0);
        ASSERT_EQ(f.w.events.size(), 1u);
        EXPECT_EQ(f.w.events[0].a, c.flags);
        EXPECT_FALSE(e.dead);
    }
}

TEST(EnemyDamage, SpawningEnemiesAndSleepingBossesIgnoreHits) {
    Fixture f;
    Enemy& spawning = f.add(1, f.mainRoom, cellCentre(8, 8));
    spawning.materialiseTime = 0.5f;
    const float health = spawning.health;
    f.w.events.clear();
    f.w.damageEnemy(spawning, 10.0f, f.playerId);
    EXPECT_EQ(spawning.health, health);
    EXPECT_TRUE(f.w.events.empty());

    Enemy& boss = f.w.spawnEnemy(7, cellCentre(10, 10), f.mainRoom, 0.0f, 0);
    const float bossHealth = boss.health;
    f.w.damageEnemy(boss, 100.0f, f.playerId);
    EXPECT_EQ(boss.health, bossHealth);
    EXPECT_FALSE(boss.awake);
    ASSERT_EQ(f.w.events.size(), 1u);
    EXPECT_EQ(f.w.events[0].value, 0.0f);
    EXPECT_EQ(f.w.events[0].a, 9);
    EXPECT_EQ(f.player().score, 0);
}

TEST(EnemyDamage, HittingASleeperWakesItsWholeRoom) {
    Fixture f;
    Enemy& a = f.w.spawnEnemy(1, cellCentre(8, 8), f.mainRoom, 0.0f, 0);
    f.w.spawnEnemy(0, cellCentre(9, 9), f.mainRoom, 0.0f, 0);
    f.w.spawnEnemy(0, cellCentre(25, 9), f.sideRoom, 0.0f, 0);
    f.w.damageEnemy(a, 1.0f, 0);
    EXPECT_TRUE(f.w.enemies[0].awake);
    EXPECT_TRUE(f.w.enemies[1].awake);
    EXPECT_FALSE(f.w.enemies[2].awake);
}

TEST(RoomClear, SideRoomsPayOnceAndMinionsNeverCount) {
    Fixture f;
    f.add(1, f.sideRoom, cellCentre(25, 5));
    f.add(0, f.sideRoom, cellCentre(26, 5));
    Enemy minion = f.w.createEnemy(0, cellCentre(27, 5), f.sideRoom, 0.5f, 0);
    minion.summoned = 1;
    minion.awake = 1;
    f.w.enemies.push_back(minion);
    f.w.roomCounters[1].alive = 2;

    f.w.killEnemy(f.w.enemies[2], f.playerId, true);  // the minion: no count, no loot
    EXPECT_EQ(f.w.roomCounters[1].alive, 2);
    EXPECT_TRUE(f.w.pickups.empty());

    f.w.killEnemy(f.w.enemies[0], 0, false);
    EXPECT_EQ(f.w.roomCounters[1].alive, 1);
    const uint64_t stateBefore = f.w.rng.state;
    // The last one: the room is clear. A pending ordinary enemy of the room would hold it open.
    Enemy late = f.w.createEnemy(0, cellCentre(28, 5), f.sideRoom, 0.0f, 0);
    f.w.pendingEnemies.push_back(late);
    f.w.rng.state = stateBefore;
    const size_t pickupsBefore = f.w.pickups.size();
    f.w.killEnemy(f.w.enemies[1], 0, false);
    EXPECT_EQ(f.w.roomCounters[1].alive, 0);
    EXPECT_EQ(f.w.pickups.size(), pickupsBefore);
}

}  // namespace
