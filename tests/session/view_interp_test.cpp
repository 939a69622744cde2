// Mixing two views for a frame drawn between them.
#include "session/view_interp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/random.h"
#include "session/view_codec.h"

using namespace vxm;

namespace {

ViewPlayer player(uint16_t id, float x, float y, float aim) {
    ViewPlayer p;
    p.id = id;
    p.position = {x, y};
    p.aim = aim;
    return p;
}

ViewEnemy enemy(uint16_t id, float x, float y, float facing) {
    ViewEnemy e;
    e.id = id;
    e.position = {x, y};
    e.facing = facing;
    return e;
}

Hazard hazard(uint16_t id, uint8_t phase, float timeLeft) {
    Hazard h;
    h.id = id;
    h.phase = phase;
    h.timeLeft = timeLeft;
    return h;
}

// Two views a step apart: everything moved a little, one player jumped, lists partly reordered.
struct TwoViews {
    PlayerView from, to;
    TwoViews() {
        from.levelsStarted = to.levelsStarted = 3;
        from.tick = 10;
        to.tick = 12;
        from.players = {player(1, 0, 0, 6.2f), player(2, 100, 100, 1.0f), player(3, 0, 0, 0)};
        to.players = {player(1, 10, 20, 0.1f), player(2, 400, 100, 2.0f), player(4, 50, 50, 1.0f)};
        from.enemies = {enemy(7, 0, 0, 0.0f), enemy(8, 0, 0, 0.0f)};
        to.enemies = {enemy(8, 150, 150, 1.0f), enemy(7, 100, 0, 3.0f)};
        from.projectiles = {{5, 0, {0, 0}, {1, 1}}};
        to.projectiles = {{5, 0, {1000, 0}, {2, 2}}};
        from.strikes = {{6, 0, {0, 0}, 50, 1.0f, 1}};
        to.strikes = {{6, 0, {0, 0}, 60, 0.5f, 1}};
        from.hazards = {hazard(1, 0, 2.0f), hazard(2, 0, 0.1f)};
        to.hazards = {hazard(1, 0, 1.0f), hazard(2, 1, 4.0f)};
        from.pickups = {{9, 1, 0, 0, {0, 0}}};
        to.pickups = {{9, 1, 0, 0, {30, 0}}};
        from.own.alive = to.own.alive = 1;
        from.own.movement.position = {0, 0};
        to.own.movement.position = {100, 0};
        from.own.aim = 0.0f;
        to.own.aim = 1.0f;
        to.own.health = 55.0f;
        to.leader = 2;
    }
};

}  // namespace

TEST(ViewInterpolation, MixesMovingThingsAndKeepsTheRestFromTheNewerView) {
    TwoViews v;
    PlayerView out;
    interpolateViews(v.from, v.to, 0.5f, out);

    ASSERT_EQ(out.players.size(), 3u);
    EXPECT_FLOAT_EQ(out.players[0].position.x, 5.0f);
    EXPECT_FLOAT_EQ(out.players[0].position.y, 10.0f);
    // A jump of 300 units is shown at the new place at every t; the aim still turns smoothly.
    EXPECT_FLOAT_EQ(out.players[1].position.x, 400.0f);
    EXPECT_FLOAT_EQ(out.players[1].aim, 1.5f);
    // Only in `to`: as `to` has it. Player 3, only in `from`, is gone.
    EXPECT_EQ(out.players[2].id, 4);
    EXPECT_FLOAT_EQ(out.players[2].position.x, 50.0f);

    // Enemies matched by id although their order changed; the threshold is 200 units.
    EXPECT_FLOAT_EQ(out.enemies[0].position.x, 150.0f);  // moved 212 units: not mixed
    EXPECT_FLOAT_EQ(out.enemies[0].facing, 0.5f);
    EXPECT_FLOAT_EQ(out.enemies[1].position.x, 50.0f);
    EXPECT_FLOAT_EQ(out.enemies[1].facing, 1.5f);

    // Projectiles are mixed whatever the distance; their velocity is the newer one.
    EXPECT_FLOAT_EQ(out.projectiles[0].position.x, 500.0f);
    EXPECT_FLOAT_EQ(out.projectiles[0].velocity.x, 2.0f);
    EXPECT_FLOAT_EQ(out.strikes[0].fuse, 0.75f);
    EXPECT_FLOAT_EQ(out.strikes[0].radius, 60.0f);
    // A hazard whose phase changed keeps the newer time left.
    EXPECT_FLOAT_EQ(out.hazards[0].timeLeft, 1.5f);
    EXPECT_FLOAT_EQ(out.hazards[1].timeLeft, 4.0f);

    EXPECT_FLOAT_EQ(out.own.movement.position.x, 50.0f);
    EXPECT_FLOAT_EQ(out.own.aim, 0.5f);
    EXPECT_EQ(out.own.health, 55.0f);
    EXPECT_FLOAT_EQ(out.pickups[0].position.x, 30.0f);
    EXPECT_EQ(out.leader, 2);
    EXPECT_EQ(out.tick, 12u);
}

TEST(ViewInterpolation, AimTurnsTheShortWayAndIsNotWrapped) {
    TwoViews v;
    PlayerView out;
    interpolateViews(v.from, v.to, 0.5f, out);
    // 6.2 to 0.1 goes forward through 2 pi by 0.183 in all.
    EXPECT_NEAR(out.players[0].aim, 6.2916f, 1e-3f);
    EXPECT_NEAR(angleLerp(6.2f, 0.1f, 1.0f), 6.3831f, 1e-3f);
    EXPECT_NEAR(angleLerp(0.1f, 6.2f, 1.0f), -0.0832f, 1e-3f);
}

TEST(ViewInterpolation, FractionIsClampedAndEndsGiveEachView) {
    TwoViews v;
    PlayerView out;
    struct Case {
        float t;
        float expectX;
    };
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{1.0f, 10.0f}, Case{2.0f, 10.0f},
                          Case{std::nanf(""), 0.0f}}) {
        interpolateViews(v.from, v.to, c.t, out);
        EXPECT_FLOAT_EQ(out.players[0].position.x, c.expectX) << c.t;
        EXPECT_FLOAT_EQ(out.own.movement.position.x, c.expectX * 10.0f) << c.t;
    }
}

TEST(ViewInterpolation, DifferentLevelsOrADeadOwnPlayerAreNotMixed) {
    TwoViews v;
    PlayerView out;
    v.from.levelsStarted = 2;
    interpolateViews(v.from, v.to, 0.5f, out);
    EXPECT_FLOAT_EQ(out.players[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(out.projectiles[0].position.x, 1000.0f);
    EXPECT_FLOAT_EQ(out.own.movement.position.x, 100.0f);

    TwoViews dead;
    dead.from.own.alive = 0;
    interpolateViews(dead.from, dead.to, 0.5f, out);
    EXPECT_FLOAT_EQ(out.own.movement.position.x, 100.0f);
    EXPECT_FLOAT_EQ(out.own.aim, 1.0f);
    EXPECT_FLOAT_EQ(out.players[0].position.x, 5.0f);  // the others are still mixed

    TwoViews far;
    far.to.own.movement.position = {250, 0};  // exactly 250 units: a jump
    interpolateViews(far.from, far.to, 0.5f, out);
    EXPECT_FLOAT_EQ(out.own.movement.position.x, 250.0f);
}

TEST(ViewInterpolation, DuplicateIdsMatchInOrder) {
    // The rolling cursor pairs repeated ids in list order rather than all with the first one.
    PlayerView from, to, out;
    from.projectiles = {{1, 0, {0, 0}, {}}, {1, 0, {100, 0}, {}}};
    to.projectiles = {{1, 0, {10, 0}, {}}, {1, 0, {110, 0}, {}}};
    interpolateViews(from, to, 0.5f, out);
    EXPECT_FLOAT_EQ(out.projectiles[0].position.x, 5.0f);
    EXPECT_FLOAT_EQ(out.projectiles[1].position.x, 105.0f);
}

namespace {

// The matching rule as stated, walked out in full: from the cursor forward, wrapping once, the
// first entry with the id. The interpolation must give exactly what this gives.
template <typename Entry>
std::vector<int> referenceMatches(const std::vector<Entry>& from, const std::vector<Entry>& to) {
    std::vector<int> matches;
    size_t cursor = 0;
    for (const Entry& e : to) {
        int found = -1;
        for (size_t k = 0; k < from.size(); ++k) {
            const size_t i = (cursor + k) % from.size();
            if (from[i].id == e.id) {
                found = static_cast<int>(i);
                cursor = i + 1 == from.size() ? 0 : i + 1;
                break;
            }
        }
        matches.push_back(found);
    }
    return matches;
}

}  // namespace

TEST(ViewInterpolation, MatchesIdsExactlyAsTheRollingCursorWalk) {
    // Lists in step, shuffled, with ids repeated, missing and new, over many random cases: each
    // projectile of `to` is mixed with the one the full walk finds.
    Pcg32 rng(77, 3);
    for (int round = 0; round < 300; ++round) {
        PlayerView from, to, out;
        const int n = rng.nextInt(0, 40);
        const int ids = rng.nextInt(1, 30);  // few ids: many repeats
        for (int i = 0; i < n; ++i) {
            from.projectiles.push_back(
                {static_cast<uint16_t>(rng.nextInt(1, ids)), 0, {static_cast<float>(i * 10), 0.0f}, {}});
        }
        to.projectiles = from.projectiles;
        const int shuffles = rng.nextInt(0, 6);
        for (int k = 0; k < shuffles && !to.projectiles.empty(); ++k) {
            const int a = rng.nextInt(0, static_cast<int>(to.projectiles.size()) - 1);
            const int b = rng.nextInt(0, static_cast<int>(to.projectiles.size()) - 1);
            std::swap(to.projectiles[static_cast<size_t>(a)], to.projectiles[static_cast<size_t>(b)]);
        }
        if (rng.nextInt(0, 1) == 1) to.projectiles.push_back({static_cast<uint16_t>(ids + 1), 0, {}, {}});
        for (size_t i = 0; i < to.projectiles.size(); ++i) {
            to.projectiles[i].position = {1000.0f + static_cast<float>(i), 0.0f};
        }

        interpolateViews(from, to, 0.5f, out);
        const std::vector<int> want = referenceMatches(from.projectiles, to.projectiles);
        for (size_t i = 0; i < want.size(); ++i) {
            const float toX = to.projectiles[i].position.x;
            const float expected =
                want[i] < 0 ? toX : 0.5f * (from.projectiles[static_cast<size_t>(want[i])].position.x + toX);
            ASSERT_FLOAT_EQ(out.projectiles[i].position.x, expected) << "round " << round << " entry " << i;
        }
    }
}

namespace {

// The best of three timings of one interpolation, in seconds.
double bestTime(const PlayerView& from, const PlayerView& to, PlayerView& out) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        interpolateViews(from, to, 0.5f, out);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

TEST(ViewInterpolation, ListsThatFallOutOfStepStillMixInLinearTime) {
    // What a hostile server could send within the decoder's limits: the longest lists, one of
    // them reversed, the others with ids that match nothing. Walking the whole list for every
    // entry would take a fifth of a second for this in an optimised build; matching takes well
    // under a millisecond.
    PlayerView from, inStep, hostile, out;
    from.levelsStarted = inStep.levelsStarted = hostile.levelsStarted = 1;
    for (size_t i = 0; i < kMaxViewProjectiles; ++i) {
        from.projectiles.push_back({static_cast<uint16_t>(i + 1), 0, {0, 0}, {}});
        inStep.projectiles.push_back({static_cast<uint16_t>(i + 1), 0, {10, 0}, {}});
        hostile.projectiles.push_back({static_cast<uint16_t>(kMaxViewProjectiles - i), 0, {10, 0}, {}});
    }
    for (size_t i = 0; i < kMaxViewEnemies; ++i) {
        from.enemies.push_back(enemy(static_cast<uint16_t>(i + 1), 0, 0, 0));
        inStep.enemies.push_back(enemy(static_cast<uint16_t>(i + 1), 1, 0, 0));
        hostile.enemies.push_back(enemy(static_cast<uint16_t>(i + 1 + kMaxViewEnemies), 0, 0, 0));
    }
    for (size_t i = 0; i < kMaxViewPlayers; ++i) {
        from.players.push_back(player(static_cast<uint16_t>(i + 1), 0, 0, 0));
        inStep.players.push_back(player(static_cast<uint16_t>(i + 1), 1, 0, 0));
        hostile.players.push_back(player(static_cast<uint16_t>(i + 1 + kMaxViewPlayers), 0, 0, 0));
    }
    for (size_t i = 0; i < kMaxViewStrikes; ++i) {
        from.strikes.push_back({static_cast<uint16_t>(i + 1), 0, {}, 50, 1, 1});
        inStep.strikes.push_back({static_cast<uint16_t>(i + 1), 0, {}, 50, 0, 1});
        hostile.strikes.push_back({static_cast<uint16_t>(i + 1 + kMaxViewStrikes), 0, {}, 50, 1, 1});
    }

    const double inStepTime = bestTime(from, inStep, out);
    const double hostileTime = bestTime(from, hostile, out);
    EXPECT_FLOAT_EQ(out.projectiles.front().position.x, 5.0f);
    EXPECT_FLOAT_EQ(out.projectiles.back().position.x, 5.0f);
    std::printf("interpolating the longest lists: %.2f ms in step, %.2f ms out of step\n", inStepTime * 1000.0,
                hostileTime * 1000.0);
    // Walking the whole list for every entry costs about a fifth of a second here in an optimised
    // build; matching by index well under a millisecond. The bound sits far from both, so a busy
    // machine cannot fail it while a quadratic match cannot pass it. Unoptimised and sanitised
    // builds time nothing.
#ifdef __OPTIMIZE__
    EXPECT_LT(hostileTime, 0.05) << "seconds";
#endif
}
