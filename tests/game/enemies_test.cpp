#include <gtest/gtest.h>

#include <set>

#include "enemy_fixture.h"
#include "game/content.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

struct ScaleCase {
    uint8_t kind;
    int32_t level;
    float progress;
    float health;
    float shield;
    float damageScale;
};

TEST(EnemyCreation, HealthAndDamageScaleWithLevelAndProgress) {
    const ScaleCase cases[] = {
        {1, 1, 0.0f, 30.0f, 0.0f, 1.0f},      // Gunner at the start of level 1
        {1, 1, 1.0f, 54.0f, 0.0f, 1.5f},      // at the end of the path
        {1, 1, 0.5f, 42.0f, 0.0f, 1.25f},
        // Level 3: (1 + 0.07) x 1.4 x 1.15^2 health, (1 + 0.14) x 1.25 x 1.115^2 damage.
        {1, 3, 0.5f, 30.0f * 1.07f * 1.4f * 1.3225f, 0.0f, 1.14f * 1.25f * 1.243225f},
        {6, 1, 0.0f, 190.0f, 80.0f, 1.0f},    // Elite keeps its shield share
        {7, 1, 0.0f, 850.0f, 210.0f, 0.75f},  // boss at progress 0 is half strength
        {7, 1, 1.0f, 1700.0f, 420.0f, 1.0f},
        {7, 1, 2.0f, 1700.0f, 420.0f, 1.0f},  // progress is clamped for bosses
    };
    for (const ScaleCase& c : cases) {
        World w(config(11, c.level));
        const Enemy e = w.createEnemy(c.kind, Vec2{100.0f, 100.0f}, 0, c.progress, 0);
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " level " << c.level << " progress " << c.progress);
        EXPECT_NEAR(e.health, c.health, c.health * 1e-5f);
        EXPECT_EQ(e.health, e.maxHealth);
        EXPECT_EQ(e.health, e.baseMaxHealth);
        EXPECT_NEAR(e.shield, c.shield, 1e-3f);
        EXPECT_NEAR(e.damageScale, c.damageScale, c.damageScale * 1e-5f);
        EXPECT_EQ(e.radius, enemyInfo(c.kind).radius);
        EXPECT_EQ(e.home.x, 100.0f);
        EXPECT_EQ(e.bossAttack, -1);
        EXPECT_EQ(e.healTarget, 0xFFFF);
        EXPECT_GE(e.attackCooldown, 0.4f);
        EXPECT_LT(e.attackCooldown, 1.3f);
    }
}

TEST(EnemyCreation, ElitesCarryPermanentBuffs) {
    World w(config(3, 3));
    for (int i = 0; i < 50; ++i) {
        const Enemy e = w.createEnemy(6, Vec2{}, 0, 0.0f, 0);
        int permanent = 0;
        for (float t : e.buffTime) permanent += t >= 1e9f ? 1 : 0;
        EXPECT_GE(permanent, 1);
        EXPECT_LE(permanent, 2);
        EXPECT_EQ(e.buffTime[kBuffReach], 0.0f);
        EXPECT_GE(e.actionTime, 2.0f);
        EXPECT_LT(e.actionTime, 4.0f);
    }
}

TEST(EnemyCreation, IdsSkipZeroAndTheNoneMarker) {
    World w(config());
    w.nextEnemyId = 0xFFFE;
    EXPECT_EQ(w.createEnemy(0, Vec2{}, -1, 0.0f, 0).id, 0xFFFE);
    EXPECT_EQ(w.createEnemy(0, Vec2{}, -1, 0.0f, 0).id, 1);
    EXPECT_EQ(w.createEnemy(0, Vec2{}, -1, 0.0f, 0).id, 2);
}

TEST(EnemyKinds, EarlyRoomsOfLevelOneHoldOnlyScoutsAndGunners) {
    World w(config(5));
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(w.rollEnemyKind(0.1f));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));

    // Deep into a late level every kind shows up.
    World late(config(5, 9));
    std::set<int> all;
    for (int i = 0; i < 6000; ++i) all.insert(late.rollEnemyKind(0.9f));
    EXPECT_EQ(all, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

struct WaveCase {
    int32_t roomW, roomH, level;
    float progress;
    bool midLevel;
    int32_t playersInRoom;
    int32_t expected;
};

TEST(Waves, SizeFollowsRoomAreaLevelProgressAndParty) {
    const WaveCase cases[] = {
        {10, 10, 1, 0.0f, false, 0, 5},   // 5.5 x 0.7 = 3.85 -> 4 -> at least 5
        {20, 20, 1, 0.0f, false, 0, 7},   // 5.5 x 1.3 = 7.15
        {16, 17, 3, 0.5f, false, 0, 12},  // (2.4 + 3.75 + 5.5) x 1.0074 = 11.74
        {20, 20, 10, 1.0f, false, 0, 22}, // capped
        {10, 10, 1, 0.0f, true, 1, 3},    // mid-level: 3 x 5 / 4
        {10, 10, 1, 0.0f, true, 3, 5},    // 3 + (2 x 3) / 3
        {20, 20, 1, 0.0f, true, 2, 6},    // 21 / 4 = 5, then 5 + 5 / 3
        {10, 10, 1, 0.0f, true, 0, 3},    // nobody in the room adds nothing
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roomW << "x" << c.roomH << " level " << c.level << " mid " << c.midLevel
                                        << " players " << c.playersInRoom);
        World w(config(21, c.level));
        TileMap m = wallMap(c.roomW + 4, c.roomH + 4, c.level);
        const int32_t room = addRoom(m, 2, 2, c.roomW, c.roomH, RoomMain, c.progress, 1);
        // The door is far away, so no place is refused for standing next to it.
        m.rooms[0].entryCol = -100;
        install(w, std::move(m));
        for (int32_t i = 0; i < 3; ++i) w.addPlayer("p", 0);
        for (int32_t i = 0; i < 3; ++i) {
            PlayerState& p = placePlayer(w, w.players[static_cast<size_t>(i)].id, cellCentre(0, 0));
            if (i < c.playersInRoom) p.room = room;
        }
        w.roomCounters[0].wavesLeft = 2;
        EXPECT_EQ(w.spawnWave(room, c.midLevel), c.expected);
        EXPECT_EQ(w.roomCounters[0].lastWave, c.expected);
        EXPECT_EQ(w.roomCounters[0].alive, c.expected);
        EXPECT_EQ(w.roomCounters[0].wavesLeft, 1);
        if (c.midLevel) {
            EXPECT_TRUE(w.enemies.empty());
            ASSERT_EQ(w.pendingEnemies.size(), static_cast<size_t>(c.expected));
            for (const Enemy& e : w.pendingEnemies) {
                EXPECT_TRUE(e.awake);
                EXPECT_GE(e.materialiseTime, 0.9f);
                // Three players in the World: the party factor is 1.8 on the scaled health.
                EXPECT_NEAR(e.maxHealth, e.baseMaxHealth * 1.8f, 1e-3f);
            }
        } else {
            EXPECT_EQ(w.enemies.size(), static_cast<size_t>(c.expected));
            for (const Enemy& e : w.enemies) EXPECT_FALSE(e.awake);
        }
    }
}

TEST(Waves, NeverMoreThanOneEliteAWaveNorTwoARoom) {
    World w(config(99, 10));
    TileMap m = wallMap(24, 24, 10);
    const int32_t room = addRoom(m, 2, 2, 20, 20, RoomMain, 1.0f, 5);
    m.rooms[0].entryCol = -100;
    install(w, std::move(m));
    int wavesWithElite = 0;
    for (int wave = 0; wave < 60; ++wave) {
        const size_t before = w.enemies.size();
        const size_t pendingBefore = w.pendingEnemies.size();
        w.roomCounters[0].wavesLeft = 5;
        w.spawnWave(room, wave % 2 == 1);
        int elitesThisWave = 0;
        for (size_t i = before; i < w.enemies.size(); ++i) elitesThisWave += w.enemies[i].kind == 6 ? 1 : 0;
        for (size_t i = pendingBefore; i < w.pendingEnemies.size(); ++i) {
            elitesThisWave += w.pendingEnemies[i].kind == 6 ? 1 : 0;
        }
        EXPECT_LE(elitesThisWave, 1);
        wavesWithElite += elitesThisWave;
    }
    int elites = 0;
    for (const auto* list : {&w.enemies, &w.pendingEnemies}) {
        for (const Enemy& e : *list) elites += e.kind == 6 ? 1 : 0;
    }
    EXPECT_EQ(elites, 2);
    EXPECT_EQ(wavesWithElite, 2);

    // Elites that died no longer count against the room.
    for (Enemy& e : w.enemies) e.dead = 1;
    w.pendingEnemies.clear();
    int more = 0;
    for (int wave = 0; wave < 60 && more == 0; ++wave) {
        w.roomCounters[0].wavesLeft = 5;
        w.spawnWave(room, false);
        for (const Enemy& e : w.enemies) more += (!e.dead && e.kind == 6) ? 1 : 0;
    }
    EXPECT_GE(more, 1);
}

TEST(Waves, NextWaveComesWhenFewAreLeftAndSomeoneWaits) {
    World w(config(4));
    TileMap m = wallMap(16, 16);
    const int32_t room = addRoom(m, 2, 2, 12, 12, RoomMain, 0.3f, 1);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    RoomCounter& c = w.roomCounters[0];
    c.entered = 1;
    c.wavesLeft = 1;
    c.lastWave = 9;  // threshold 9 x 3 / 10 = 2
    c.alive = 3;

    placePlayer(w, id, cellCentre(8, 8));
    for (int i = 0; i < 200; ++i) w.updateRoomWaves();
    EXPECT_TRUE(w.pendingEnemies.empty());
    EXPECT_EQ(c.waveTimer, 0.0f);

    c.alive = 2;
    int steps = 0;
    while (w.pendingEnemies.empty() && steps < 200) {
        w.updateRoomWaves();
        ++steps;
    }
    // The timer must exceed 0.8 s: 48 steps of 1/60 reach 0.8 only up to rounding.
    EXPECT_GE(steps, 48);
    EXPECT_LE(steps, 49);
    EXPECT_EQ(c.wavesLeft, 0);
    EXPECT_EQ(c.waveTimer, 0.0f);
    (void)room;

    // Nobody in the room: the timer holds where it is.
    c.wavesLeft = 1;
    c.alive = 0;
    c.lastWave = 5;
    w.updateRoomWaves();
    const float held = c.waveTimer;
    placePlayer(w, id, cellCentre(0, 0)).room = -1;
    for (int i = 0; i < 100; ++i) w.updateRoomWaves();
    EXPECT_EQ(c.waveTimer, held);
    EXPECT_EQ(c.wavesLeft, 1);
}

TEST(Waves, RoomWithoutFloorMakesNobody) {
    World w(config(4));
    TileMap m = wallMap(12, 12);
    const int32_t room = addRoom(m, 2, 2, 6, 6, RoomMain, 0.0f, 1);
    for (auto& t : m.tiles) t = TileWall;  // every cell of the room walled in again
    install(w, std::move(m));
    w.roomCounters[0].wavesLeft = 2;
    Vec2 cell;
    EXPECT_FALSE(w.randomRoomFloor(room, 0.0f, cell));
    EXPECT_EQ(w.spawnWave(room, false), 0);
    EXPECT_EQ(w.roomCounters[0].lastWave, 0);
    EXPECT_EQ(w.roomCounters[0].wavesLeft, 1);
    EXPECT_FALSE(w.randomRoomFloor(42, 0.0f, cell));
}

TEST(Waking, BossScalesWithLivingPlayersWhenItWakes) {
    for (int players : {1, 3}) {
        SCOPED_TRACE(players);
        World w(config(8));
        TileMap m = wallMap(20, 20);
        const int32_t room = addRoom(m, 2, 2, 16, 16, RoomLast, 0.0f, 9);
        install(w, std::move(m));
        for (int i = 0; i < players; ++i) w.addPlayer("p", 0);
        Enemy& boss = w.spawnEnemy(7, cellCentre(10, 10), room, 0.0f, 0);
        EXPECT_EQ(boss.maxHealth, 850.0f);
        w.events.clear();
        w.wakeRoom(room);
        const float expected = players == 1 ? 850.0f : 1870.0f;
        EXPECT_NEAR(boss.health, expected, 1e-2f);
        EXPECT_NEAR(boss.maxHealth, expected, 1e-2f);
        EXPECT_EQ(boss.baseMaxHealth, 850.0f);
        EXPECT_EQ(boss.actionTime, 1.3f);
        ASSERT_EQ(countEvents(w.events, EventType::BossAwake), 1u);
        // A second wake changes nothing.
        boss.health = 10.0f;
        w.wakeEnemy(boss);
        EXPECT_EQ(boss.health, 10.0f);
        EXPECT_EQ(countEvents(w.events, EventType::BossAwake), 1u);
    }
}

TEST(LevelPopulation, EveryGeneratedLevelHasItsBossesAndFirstWaves) {
    for (int32_t level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        WorldConfig c = config(1234, level);
        c.options.alwaysSecret = 1;
        World w(c);
        ASSERT_NE(w.bossIds[0], 0);
        const Enemy* boss = w.findEnemy(w.bossIds[0]);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->kind, 7);
        EXPECT_EQ(boss->variant, (level - 1) % 3);
        EXPECT_EQ(boss->room, w.map.lastRoom);
        EXPECT_EQ(boss->buffTime[kBuffRegen] >= 1e9f, level >= 3);
        if (w.map.secretRoom >= 0) {
            const Enemy* secret = w.findEnemy(w.bossIds[1]);
            ASSERT_NE(secret, nullptr);
            EXPECT_EQ(secret->variant, 3);
            EXPECT_EQ(secret->secret, 1);
            EXPECT_EQ(secret->radius, 34.0f);
        }
        for (size_t r = 0; r < w.map.rooms.size(); ++r) {
            const Room& room = w.map.rooms[r];
            int32_t inRoom = 0;
            for (const Enemy& e : w.enemies) {
                if (e.room == static_cast<int32_t>(r)) {
                    ++inRoom;
                    EXPECT_FALSE(e.awake);
                    EXPECT_EQ(e.materialiseTime, 0.0f);
                }
            }
            if (room.kind == RoomStart) {
                EXPECT_EQ(inRoom, 0);
            }
            if (room.kind == RoomMain) {
                EXPECT_EQ(w.roomCounters[r].alive, inRoom);
                EXPECT_EQ(w.roomCounters[r].wavesLeft, (room.progress < 0.2f ? 1 : room.progress < 0.6f ? 2 : 3) - 1);
            }
            if (room.kind == RoomSide) {
                EXPECT_LE(inRoom, 8);
            }
        }
    }
}

}  // namespace
