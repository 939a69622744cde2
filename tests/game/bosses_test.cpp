#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "game/content.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

// A boss room (room 0) and an empty start room (room 1) with one player in the boss room.
struct BossRoom {
    World w{config(41)};
    uint16_t playerId = 0;
    int32_t room = 0;
    int32_t outside = 0;

    explicit BossRoom(uint8_t role = 0, uint8_t variant = 0, uint8_t roomKind = RoomLast) {
        TileMap m = wallMap(50, 30);
        room = addRoom(m, 1, 1, 30, 28, roomKind, 1.0f, 9);
        outside = addRoom(m, 35, 1, 10, 10, RoomStart);
        install(w, std::move(m));
        playerId = w.addPlayer("p", role);
        w.findPlayer(playerId)->role = role;
        placePlayer(w, playerId, cellCentre(8, 14));
        Enemy& boss = w.spawnEnemy(7, cellCentre(20, 14), room, 1.0f, variant);
        if (roomKind == RoomSecret) {
            boss.secret = 1;
            w.bossIds[1] = boss.id;
        } else {
            w.bossIds[0] = boss.id;
        }
    }
    Enemy& boss() { return w.enemies[0]; }
    PlayerState& player() { return *w.findPlayer(playerId); }
};

std::vector<int32_t> attackSequence(BossRoom& b, int count) {
    std::vector<int32_t> seq;
    for (int i = 0; i < count; ++i) {
        b.w.startBossAttack(b.boss());
        // A summon is over as soon as it starts: the boss is idle again at once.
        seq.push_back(b.boss().actionState == 0 ? 4 : b.boss().bossAttack);
        b.boss().actionState = 0;
    }
    return seq;
}

TEST(BossAttacks, SequencesSkipTheDisruptWithoutEnergyUsers) {
    struct Case {
        uint8_t variant;
        uint8_t role;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {0, 0, {0, 3, 1, 4, 2, 0, 3, 1}},     // THE WARDEN against DPS only: no 8
        {0, 1, {0, 3, 8, 1, 4, 2, 0, 3}},     // a TANK in the room: the full sequence
        {1, 2, {4, 2, 8, 5, 0, 5, 4, 2}},     // HIVE MOTHER
        {2, 0, {1, 5, 6, 2, 1, 1, 5, 6}},     // SIEGE CORE, DPS only
        {3, 1, {7, 0, 8, 6, 7, 1, 7, 0}},     // THE PHANTOM
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << int(c.variant) << " role " << int(c.role));
        BossRoom b(c.role, c.variant);
        b.player().room = b.room;
        EXPECT_EQ(attackSequence(b, 8), c.expected);
    }
}

TEST(BossAttacks, ASummonWithEightMinionsAliveBecomesARing) {
    BossRoom b(0, 1);
    b.w.startBossAttack(b.boss());  // HIVE MOTHER opens with a summon
    EXPECT_EQ(b.boss().actionState, 0);  // a summon ends where it starts
    const size_t first = b.w.pendingEnemies.size();
    EXPECT_EQ(first, 3u);  // level 1: min(0 + 3, 6)
    for (const Enemy& m : b.w.pendingEnemies) {
        EXPECT_TRUE(m.summoned);
        EXPECT_TRUE(m.awake);
        EXPECT_EQ(m.materialiseTime, 0.7f);
        EXPECT_TRUE(m.kind == 0 || m.kind == 2);
    }
    // Eight minions standing: the next summon turns into a ring of three volleys.
    for (int i = 0; i < 5; ++i) {
        Enemy m = b.w.createEnemy(0, cellCentre(5, 5), b.room, 0.5f, 0);
        m.summoned = 1;
        b.w.enemies.push_back(m);
    }
    b.boss().bossAttackCount = 6;
    b.w.startBossAttack(b.boss());
    EXPECT_EQ(b.boss().bossAttack, 2);
    EXPECT_EQ(b.boss().burstLeft, 3);
    EXPECT_EQ(b.w.pendingEnemies.size(), first);
}

// After an attack the boss idles (0.8 + 0.4u) x 1.4 seconds, x 0.8 when enraged, with u the one
// draw the end of the attack makes.
TEST(BossAttacks, IdleTimeAfterAnAttackFollowsItsOneDraw) {
    for (const bool enraged : {false, true}) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            BossRoom b;
            Enemy& boss = b.boss();
            boss.enraged = enraged ? 1 : 0;
            boss.actionState = 1;
            boss.bossAttack = 1;
            boss.attackPose = 1;
            b.w.rng.seed(seed, 3u);
            Pcg32 mirror = b.w.rng;
            b.w.endBossAttack(boss);
            const float u = mirror.nextFloat(0.0f, 1.0f);
            ASSERT_EQ(boss.actionTime, (0.8f + 0.4f * u) * (enraged ? 0.8f : 1.4f)) << seed;
            ASSERT_EQ(b.w.rng.state, mirror.state);
            ASSERT_EQ(boss.actionState, 0);
            ASSERT_EQ(boss.bossAttack, -1);
            ASSERT_EQ(boss.attackPose, 0);
        }
    }
}

TEST(BossAttacks, EnragedFanFiresNineShotsInFourQuickVolleys) {
    BossRoom b;
    Enemy& boss = b.boss();
    b.w.wakeEnemy(boss);
    boss.health = boss.maxHealth * 0.3f;
    boss.buffTime = {};
    boss.actionTime = 0.0f;  // attack now: the fan opens THE WARDEN's sequence
    std::vector<uint32_t> volleyTicks;
    size_t shotsPerVolley = 0;
    for (int i = 0; i < 200 && volleyTicks.size() < 5; ++i) {
        const size_t before = b.w.projectiles.size();
        b.w.tick += 1;
        b.w.rebuildEnemyGrid();
        b.w.updateEnemy(boss);
        if (b.w.projectiles.size() > before) {
            volleyTicks.push_back(b.w.tick);
            shotsPerVolley = b.w.projectiles.size() - before;
            if (volleyTicks.size() == 1) {
                const auto& p = b.w.projectiles;
                const float a0 = std::atan2(p[before].velocity.y, p[before].velocity.x);
                const float a1 = std::atan2(p[before + 1].velocity.y, p[before + 1].velocity.x);
                EXPECT_NEAR(a1 - a0, 0.1125f, 1e-4f);
            }
        }
        if (boss.bossAttack != 0 && !volleyTicks.empty()) break;
    }
    EXPECT_TRUE(boss.enraged);
    EXPECT_EQ(shotsPerVolley, 9u);
    ASSERT_EQ(volleyTicks.size(), 4u);
    // 0.38 / 1.3 s between volleys: the 18th step after the last.
    EXPECT_EQ(volleyTicks[1] - volleyTicks[0], 18u);
    EXPECT_EQ(volleyTicks[3] - volleyTicks[2], 18u);
}

TEST(BossAttacks, AChargeIntoAWallStopsAndFiresItsRingAtOnce) {
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        BossRoom b;
        Enemy& boss = b.boss();
        b.w.wakeEnemy(boss);
        boss.bossAttackCount = 1;  // the charge
        b.w.startBossAttack(boss);
        ASSERT_EQ(boss.bossAttack, 3);
        // The player stands to the east of the boss at the wall or in open floor.
        placePlayer(b.w, b.playerId, wall ? cellCentre(29, 14) : cellCentre(8, 14));
        int dashSteps = 0;
        while (boss.bossAttack == 3 && dashSteps < 200) {
            b.w.tick += 1;
            b.w.rebuildEnemyGrid();
            b.w.updateEnemy(boss);
            if (boss.burstLeft == 1) ++dashSteps;
        }
        EXPECT_EQ(boss.bossAttack, -1);
        EXPECT_EQ(b.w.projectiles.size(), 16u);
        if (wall) {
            EXPECT_LT(dashSteps, 38);
        } else {
            EXPECT_GE(dashSteps, 38);  // the full 0.65 s
        }
    }
}

TEST(BossLeash, AnEmptyRoomForFiveSecondsResetsTheBoss) {
    BossRoom b;
    Enemy& boss = b.boss();
    b.player().room = b.room;
    b.w.wakeEnemy(boss);
    boss.health = 10.0f;
    boss.enraged = 1;
    boss.buffTime[kBuffFury] = 1e9f;
    boss.position = cellCentre(15, 10);
    Enemy minion = b.w.createEnemy(0, cellCentre(10, 10), b.room, 0.5f, 0);
    minion.summoned = 1;
    b.w.enemies.push_back(minion);
    b.w.pendingEnemies.push_back(minion);
    b.w.spawnProjectile(6, cellCentre(12, 12), Vec2{}, 5.0f, 3.0f, 0, boss.id);

    b.player().room = b.outside;
    int steps = 0;
    while (b.w.enemies[0].awake && steps < 400) {
        b.w.checkBossLeash();
        ++steps;
    }
    // The timer must exceed 5 s: 300 steps of 1/60 in single precision, give or take one.
    EXPECT_GE(steps, 300);
    EXPECT_LE(steps, 301);
    const Enemy& reset = b.w.enemies[0];
    EXPECT_EQ(reset.health, reset.baseMaxHealth);
    EXPECT_EQ(reset.enraged, 0);
    EXPECT_EQ(reset.buffTime[kBuffFury], 0.0f);
    EXPECT_EQ(reset.position.x, reset.home.x);
    EXPECT_TRUE(b.w.enemies[1].dead);
    EXPECT_TRUE(b.w.pendingEnemies.empty());
    EXPECT_TRUE(b.w.projectiles[0].done);

    // Back in the room: it wakes again, sized for the party of that moment.
    b.w.addPlayer("q", 0);
    b.w.wakeRoom(b.room);
    EXPECT_NEAR(b.w.enemies[0].health, reset.baseMaxHealth * 1.6f, 1e-2f);
}

TEST(BossDeath, TheLevelBossClearsTheLevelTheSecretBossDoesNot) {
    for (const bool secret : {false, true}) {
        SCOPED_TRACE(secret);
        BossRoom b(0, secret ? 3 : 0, secret ? RoomSecret : RoomLast);
        b.w.wakeEnemy(b.boss());
        Enemy& elsewhere = b.w.spawnEnemy(1, cellCentre(40, 5), b.outside, 0.0f, 0);
        (void)elsewhere;
        Enemy minion = b.w.createEnemy(0, cellCentre(10, 10), b.room, 0.5f, 0);
        minion.summoned = 1;
        b.w.enemies.push_back(minion);
        b.w.roomCounters[b.outside].wavesLeft = 2;
        b.w.events.clear();
        b.w.damageEnemy(b.w.enemies[0], 1e7f, b.playerId);
        EXPECT_TRUE(b.w.enemies[0].dead);
        EXPECT_TRUE(b.w.enemies[2].dead);  // its minion
        EXPECT_EQ(b.w.enemies[1].dead, secret ? 0 : 1);
        EXPECT_EQ(b.w.levelState, secret ? 0 : 1);
        EXPECT_EQ(b.w.roomCounters[b.outside].wavesLeft, secret ? 2 : 0);
        EXPECT_EQ(countEvents(b.w.events, EventType::BossDefeated), 1u);
        // Stat-ups, a weapon, a meal, (a buff,) and a tier-2 orb on the ring.
        size_t stats = 0, orbs = 0;
        for (const Pickup& p : b.w.pickups) {
            stats += p.kind == 5 ? 1 : 0;
            orbs += (p.kind == 9 && p.sub == 2) ? 1 : 0;
            if (p.kind == 3 && secret) {
                EXPECT_GE(p.sub, 3);
            }
        }
        EXPECT_EQ(stats, secret ? 3u : 2u);
        EXPECT_EQ(orbs, 1u);
        // 250 (or 500) x level on top of the damage and the kill.
        EXPECT_GE(b.player().score, secret ? 500 : 250);
    }
}

TEST(BossPlacement, TheFourthLevelBossIsTheWardenAgain) {
    World w(config(9, 4));
    const Enemy* boss = w.findEnemy(w.bossIds[0]);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->variant, 0);
    EXPECT_STREQ(bossName(boss->variant), "THE WARDEN");
}

}  // namespace
