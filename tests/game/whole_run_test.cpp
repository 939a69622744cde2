// A whole run, headless: three scripted players walk the main path of every level room by
// room, fight what they meet, kill the boss and wait out the countdown, through all ten levels
// and back to level 1. The digest of the run must not depend on the run, the compiler or the
// optimisation level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "enemy_fixture.h"
#include "game/world.h"
#include "support/test_support.h"
#include "support/world_digest.h"

using enemy_fixture::countEvents;

namespace {

struct RunSummary {
    uint64_t digest = 0;
    int levelsCleared = 0;
    int bossesAwoken = 0;
    int wavesSeen = 0;
    int hazardNotices = 0;
    int enemiesKilled = 0;
    uint32_t loopCount = 0;
    int32_t finalLevel = 0;
};

class Runner {
public:
    explicit Runner(uint32_t seed) : world_(makeConfig(seed)) {
        ids_[0] = world_.addPlayer("ada", 0);
        ids_[1] = world_.addPlayer("bo", 1);
        ids_[2] = world_.addPlayer("cy", 2);
        for (PlayerState& p : world_.players) p.invincible = 1;
    }

    RunSummary run() {
        for (int n = 0; n < 10; ++n) {
            const int32_t expected = n + 1;
            EXPECT_EQ(world_.level, expected);
            if (world_.level != expected) break;
            const uint32_t started = world_.levelsStarted;
            playLevel();
            // The countdown runs to the next level (or back to level 1 after level 10).
            int steps = 0;
            while (world_.levelsStarted == started && steps < 2000) {
                stepOnce(Vec2{}, false);
                ++steps;
            }
            EXPECT_EQ(world_.levelsStarted, started + 1) << "level " << expected << " never ended";
            if (world_.levelsStarted != started + 1) break;
        }
        summary_.loopCount = world_.loopCount;
        summary_.finalLevel = world_.level;
        testing_support::addToDigest(digest_, world_);
        summary_.digest = digest_.value();
        return summary_;
    }

private:
    static WorldConfig makeConfig(uint32_t seed) {
        WorldConfig c;
        c.runSeed = seed;
        c.startLevel = 1;
        c.clearDelay = 2.0f;
        c.options.alwaysSecret = 1;
        return c;
    }

    void teleport(Vec2 at) {
        for (size_t i = 0; i < world_.players.size(); ++i) {
            PlayerState& p = world_.players[i];
            const float angle = static_cast<float>(i) * 2.1f;
            p.position = world_.map.moveCircle(at, Vec2{std::cos(angle) * 30.0f, std::sin(angle) * 30.0f}, kPlayerRadius);
        }
    }

    // One step: every player aims at the nearest living enemy and fires; with strike set, the
    // first player also lands a heavy blow on that enemy (the script's stand-in for a long fight).
    void stepOnce(Vec2 hold, bool strike) {
        for (size_t i = 0; i < world_.players.size(); ++i) {
            PlayerState& p = world_.players[i];
            PlayerInput in;
            in.sequence = ++sequence_;
            const Enemy* target = nearestEnemy(p.position);
            if (target) {
                const float a = std::atan2(target->position.y - p.position.y, target->position.x - p.position.x);
                float turns = a / 6.2831855f;
                if (turns < 0.0f) turns += 1.0f;
                in.aim = static_cast<uint16_t>(static_cast<uint32_t>(turns * 65536.0f) & 0xFFFFu);
                in.buttons = kButtonFire;
            }
            if (hold.x != 0.0f || hold.y != 0.0f) {
                // Walk back toward the spot the script is holding.
                const float dx = hold.x - p.position.x;
                const float dy = hold.y - p.position.y;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > 60.0f) {
                    in.moveX = static_cast<int8_t>(std::lround(dx / d * 127.0f));
                    in.moveY = static_cast<int8_t>(std::lround(dy / d * 127.0f));
                }
            }
            world_.pushInput(p.id, in);
        }
        if (strike && !world_.players.empty()) {
            if (Enemy* target = nearestEnemyMutable(world_.players[0].position)) {
                world_.damageEnemy(*target, 45.0f, world_.players[0].id);
            }
        }
        world_.step();
        record(world_.takeEvents());
    }

    const Enemy* nearestEnemy(Vec2 from) const {
        const Enemy* best = nullptr;
        float bestD = 1e30f;
        for (const Enemy& e : world_.enemies) {
            if (e.dead || e.materialiseTime > 0.0f || !e.awake) continue;
            const float dx = e.position.x - from.x;
            const float dy = e.position.y - from.y;
            const float d = dx * dx + dy * dy;
            if (d < bestD && d < 700.0f * 700.0f) {
                bestD = d;
                best = &e;
            }
        }
        return best;
    }
    Enemy* nearestEnemyMutable(Vec2 from) { return const_cast<Enemy*>(nearestEnemy(from)); }

    void record(const std::vector<GameEvent>& events) {
        summary_.bossesAwoken += static_cast<int>(countEvents(events, EventType::BossAwake));
        summary_.hazardNotices += static_cast<int>(countEvents(events, EventType::HazardNotice));
        summary_.enemiesKilled += static_cast<int>(countEvents(events, EventType::EnemyDied));
        for (const GameEvent& e : events) testing_support::addToDigest(digest_, e);
        // The whole World once a second of play: every record, counter and timer.
        if (world_.tick % 60u == 0u) testing_support::addToDigest(digest_, world_);
    }

    void playLevel() {
        const TileMap& map = world_.map;
        // The main path room by room, up to the boss room.
        for (size_t k = 1; k + 1 < map.mainPath.size(); ++k) {
            const int32_t roomIndex = map.mainPath[k];
            const Vec2 centre = roomCentre(map.rooms[static_cast<size_t>(roomIndex)]);
            teleport(centre);
            const int32_t wavesBefore = world_.roomCounters[static_cast<size_t>(roomIndex)].wavesLeft;
            for (int s = 0; s < 150; ++s) stepOnce(centre, s % 2 == 0);
            if (world_.roomCounters[static_cast<size_t>(roomIndex)].wavesLeft < wavesBefore) ++summary_.wavesSeen;
        }
        // Every third level the secret boss too: its death must not end the level.
        if (map.secretRoom >= 0 && world_.level % 3 == 0) fightBoss(map.secretRoom, world_.bossIds[1], false);
        fightBoss(map.lastRoom, world_.bossIds[0], true);
    }

    void fightBoss(int32_t roomIndex, uint16_t bossId, bool endsLevel) {
        ASSERT_GE(roomIndex, 0);
        ASSERT_NE(bossId, 0);
        const Room& room = world_.map.rooms[static_cast<size_t>(roomIndex)];
        const Vec2 spot{(static_cast<float>(room.x) + 2.5f) * 40.0f, (static_cast<float>(room.y) + 2.5f) * 40.0f};
        teleport(spot);
        int steps = 0;
        while (steps < 6000) {
            Enemy* boss = world_.findEnemy(bossId);
            if (!boss || boss->dead) break;
            stepOnce(spot, false);
            boss = world_.findEnemy(bossId);
            if (boss && boss->awake && !boss->dead) world_.damageEnemy(*boss, boss->maxHealth * 0.004f + 20.0f, world_.players[0].id);
            ++steps;
        }
        const Enemy* boss = world_.findEnemy(bossId);
        EXPECT_TRUE(boss == nullptr || boss->dead) << "boss of room " << roomIndex << " survived";
        if (endsLevel) {
            EXPECT_EQ(world_.levelState, 1);
            ++summary_.levelsCleared;
        } else {
            EXPECT_EQ(world_.levelState, 0);
        }
    }

    World world_;
    uint16_t ids_[3] = {};
    uint32_t sequence_ = 0;
    testing_support::Digest digest_;
    RunSummary summary_;
};

TEST(WholeRun, TenLevelsAndBackToTheFirstAreTheSameEveryTime) {
    const RunSummary first = Runner(20261216u).run();
    EXPECT_EQ(first.levelsCleared, 10);
    EXPECT_EQ(first.loopCount, 1u);
    EXPECT_EQ(first.finalLevel, 1);
    EXPECT_GE(first.bossesAwoken, 10);
    EXPECT_GT(first.wavesSeen, 10);
    EXPECT_GT(first.hazardNotices, 0);
    EXPECT_GT(first.enemiesKilled, 100);

    const RunSummary second = Runner(20261216u).run();
    EXPECT_EQ(first.digest, second.digest);
    // Recorded from GCC -O3 and Clang -O0 with sanitizers alike. It changes whenever a rule of
    // the simulation changes; a change in one build type or compiler only is a determinism fault.
    EXPECT_EQ(first.digest, 0x1aee64a71af0b5a7ull) << std::hex << "digest now 0x" << first.digest;
    // Printed for comparison between builds (GCC and Clang, Debug and Release).
    std::printf("whole-run digest %016llx (waves %d, hazard notices %d, enemies killed %d)\n",
                static_cast<unsigned long long>(first.digest), first.wavesSeen, first.hazardNotices,
                first.enemiesKilled);
}

}  // namespace
