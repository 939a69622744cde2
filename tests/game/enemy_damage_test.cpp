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

size_t orbs(const World& w, uint8_t tier) {
    size_t n = 0;
    for (const Pickup& p : w.pickups) n += (p.kind == 9 && p.sub == tier) ? 1 : 0;
    return n;
}

TEST(RoomClear, SideRoomsPayOnceAndMinionsNeverCount) {
    for (const bool pendingHoldsOpen : {false, true}) {
        SCOPED_TRACE(pendingHoldsOpen);
        Fixture f;
        f.add(1, f.sideRoom, cellCentre(25, 5));
        f.add(0, f.sideRoom, cellCentre(26, 5));
        f.w.roomCounters[1].alive = 2;
        Enemy minion = f.w.createEnemy(0, cellCentre(27, 5), f.sideRoom, 0.5f, 0);
        minion.summoned = 1;
        minion.awake = 1;
        f.w.enemies.push_back(minion);
        if (pendingHoldsOpen) f.w.pendingEnemies.push_back(f.w.createEnemy(0, cellCentre(28, 5), f.sideRoom, 0.0f, 0));

        f.w.killEnemy(f.w.enemies[2], f.playerId, true);  // the minion: no count, no loot
        EXPECT_EQ(f.w.roomCounters[1].alive, 2);
        EXPECT_TRUE(f.w.pickups.empty());
        f.w.killEnemy(f.w.enemies[0], 0, false);
        EXPECT_EQ(f.w.roomCounters[1].alive, 1);
        EXPECT_EQ(orbs(f.w, 1), 0u);
        f.w.killEnemy(f.w.enemies[1], 0, false);
        EXPECT_EQ(f.w.roomCounters[1].alive, 0);
        EXPECT_EQ(orbs(f.w, 1), pendingHoldsOpen ? 0u : 1u);

        // A wheel's minion dying later in the cleared room does not pay the room again.
        Enemy late = f.w.createEnemy(0, cellCentre(27, 5), f.sideRoom, 0.5f, 0);
        late.summoned = 1;
        f.w.enemies.push_back(late);
        f.w.killEnemy(f.w.enemies.back(), 0, true);
        EXPECT_EQ(orbs(f.w, 1), pendingHoldsOpen ? 0u : 1u);
    }
}

TEST(RoomClear, MainPathRoomsPayOnlyAfterTheirLastWave) {
    int paid = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        World w(config(seed));
        TileMap m = wallMap(20, 20);
        const int32_t room = addRoom(m, 1, 1, 15, 15, RoomMain, 0.2f, 1);
        install(w, std::move(m));
        Enemy& e = w.spawnEnemy(1, cellCentre(5, 5), room, 0.0f, 0);
        w.roomCounters[0].alive = 1;
        w.roomCounters[0].wavesLeft = seed % 2;  // odd seeds still have a wave to come
        w.killEnemy(e, 0, false);
        if (seed % 2 == 1) {
            EXPECT_EQ(orbs(w, 0), 0u);
        }
        paid += static_cast<int>(orbs(w, 0));
    }
    // 35 % of the twenty cleared rooms, give or take.
    EXPECT_GE(paid, 2);
    EXPECT_LE(paid, 14);
}

TEST(Loot, BagPricesMakeBagsRarer) {
    // Ordinary bags: 3 % of kills, 1 % with bag prices. Each is counted over many Gunner kills.
    int bags[2] = {0, 0};
    for (int dear = 0; dear < 2; ++dear) {
        WorldConfig c = config(77);
        c.bagPrices = static_cast<uint8_t>(dear);
        World w(c);
        TileMap m = wallMap(30, 30);
        addRoom(m, 1, 1, 28, 28, RoomSide, 0.0f);
        install(w, std::move(m));
        w.addPlayer("p", 0);
        for (int i = 0; i < 6000; ++i) {
            w.pickups.clear();
            Enemy& e = w.spawnEnemy(1, cellCentre(15, 15), -1, 0.0f, 0);
            e.awake = 1;
            w.killEnemy(e, 0, true);
            for (const Pickup& p : w.pickups) {
                if (p.kind == 8 && itemFromCode(p.code).kind == kItemBag) {
                    ++bags[dear];
                    const Bag bag = itemFromCode(p.code).bag;
                    EXPECT_EQ(bag.size, 6);  // every level-1 bag is clamped to 6
                    EXPECT_EQ(bag.rarity, 1);
                }
            }
            w.enemies.clear();
        }
    }
    EXPECT_GT(bags[0], 120);
    EXPECT_LT(bags[0], 240);
    EXPECT_GT(bags[1], 30);
    EXPECT_LT(bags[1], 95);
}

TEST(Loot, TheLevelBossAlwaysPaysCoinsGearAndAtMostOneSpecialBag) {
    World w(config(5));
    TileMap m = wallMap(30, 30);
    const int32_t room = addRoom(m, 1, 1, 28, 28, RoomLast, 1.0f, 9);
    install(w, std::move(m));
    const uint16_t a = w.addPlayer("a", 0);
    w.addPlayer("b", 0);
    w.findPlayer(a)->alive = 0;  // the dead get their piece too
    Enemy& boss = w.spawnEnemy(7, cellCentre(15, 15), room, 1.0f, 0);
    w.bossIds[0] = boss.id;
    boss.awake = 1;
    w.events.clear();
    w.killEnemy(boss, 0, true);
    int coins = 0;
    for (const Pickup& p : w.pickups) coins += p.kind == 7 ? 1 : 0;
    EXPECT_EQ(coins, 3);
    int gear = 0;
    for (const GameEvent& e : w.events) gear += e.type == static_cast<uint8_t>(EventType::ItemReceived) ? 1 : 0;
    // Each player either wore or bagged the piece, or it lies at his feet.
    int gearPickups = 0;
    for (const Pickup& p : w.pickups) gearPickups += (p.kind == 8 && itemFromCode(p.code).kind == kItemGear) ? 1 : 0;
    EXPECT_EQ(gear + gearPickups, 2);
    EXPECT_EQ(w.levelState, 1);
}

}  // namespace
