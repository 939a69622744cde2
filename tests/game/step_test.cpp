/*
 * Tests World construction and World::step. It covers how the start level is clamped and seeded,
 * where respawnPoint places players around a save point, and the countdown that builds the next
 * level once levelState is 1. It also covers the end-of-step bookkeeping for pickups, finished
 * entities and player timers. Tests often write World fields directly (levelState, levelTimer,
 * map, entity lists) to reach a state that play would reach later. They then call step() a counted
 * number of times, each step advancing time by kDt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/world.h"
#include "world_fixture.h"

using world_fixture::cellCentre;
using world_fixture::makeArena;
using world_fixture::makeConfig;

namespace {

// One step at 60 steps per second: the amount each countdown below is expected to lose per step.
constexpr float kDt = 0.016666668f;

// Returns the first event of the given type, or nullptr if there is none; the pointer refers into
// the vector passed in, so that vector must outlive it.
const GameEvent* findEvent(const std::vector<GameEvent>& events, EventType type) {
    const auto it = std::find_if(events.begin(), events.end(),
                                 [type](const GameEvent& e) { return e.type == static_cast<uint8_t>(type); });
    return it == events.end() ? nullptr : &*it;
}

}  // namespace

TEST(WorldConstruction, StartLevelIsClamped) {
    struct Case {
        int32_t start;
        int32_t level;
    };
    // Start levels below 1 become 1 and above 10 become 10; the map seed mixes the config seed
    // with the clamped level, so 11 and 12 build the same map as 10.
    for (const Case& c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{7, 7}, Case{10, 10}, Case{11, 10}, Case{12, 10}}) {
        SCOPED_TRACE(c.start);
        const World w(makeConfig(99u, c.start));
        EXPECT_EQ(w.level, c.level);
        EXPECT_EQ(w.map.level, c.level);
        EXPECT_EQ(w.map.seed, mixSeed(99u, static_cast<uint32_t>(c.level)));
        EXPECT_EQ(w.levelsStarted, 1u);
        EXPECT_EQ(w.tick, 0u);
        EXPECT_EQ(w.levelState, 0);
        // Each per-entity state vector is sized to match the matching list on the map.
        EXPECT_EQ(w.propHealth.size(), w.map.props.size());
        EXPECT_EQ(w.roomCounters.size(), w.map.rooms.size());
        EXPECT_EQ(w.closets.size(), w.map.closets.size());
        EXPECT_EQ(w.mines.size(), w.map.mines.size());
        EXPECT_EQ(w.pickups.size(), w.map.pickups.size());
    }
}

TEST(WorldConstruction, StartLevelCountsAndReseeds) {
    World w(makeConfig(99u, 3));
    // 12 clamps to 10, and as the second level started it brings levelsStarted to 2.
    w.startLevel(12);
    EXPECT_EQ(w.level, 10);
    EXPECT_EQ(w.levelsStarted, 2u);
    // The level's generator runs on the sequence of the levels started so far.
    EXPECT_EQ(w.rng.inc, (2u << 1) | 1u);

    // The same level reached later is the same map, played from another generator state.
    World other(makeConfig(99u, 10));
    // Equal map hashes with different rng.inc: the stream is (levelsStarted << 1) | 1, which is 5
    // here against 3 for a world that began at level 10.
    EXPECT_EQ(other.map.hash(), w.map.hash());
    EXPECT_EQ(other.rng.inc, (1u << 1) | 1u);
}

TEST(WorldConstruction, ClosetsAreNeverTrappedOnLevelOne) {
    int trappedLater = 0;
    int closetsLater = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const World first(makeConfig(seed, 1));
        // For seeds 1 to 12, level 1 has no trapped closet, while on level 6 every closet's trap
        // value is 4 or 5, trapped or not.
        for (const Closet& c : first.closets) EXPECT_EQ(c.trapped, 0);
        const World sixth(makeConfig(seed, 6));
        for (const Closet& c : sixth.closets) {
            trappedLater += c.trapped;
            ++closetsLater;
            EXPECT_TRUE(c.trap == 4 || c.trap == 5);
        }
    }
    // 60 % of the closets on level 6 are trapped on average.
    ASSERT_GT(closetsLater, 10);
    // The bounds are loose on purpose: more than a quarter and fewer than all closets trapped. A
    // 60 % rate passes these bounds without tying the test to one seed's draws.
    EXPECT_GT(trappedLater, closetsLater / 4);
    EXPECT_LT(trappedLater, closetsLater);
}

TEST(WorldConstruction, TakeEventsEmptiesTheList) {
    World w(makeConfig(4u));
    w.addPlayer("a", 0);
    // addPlayer raises one event, and the second takeEvents sees the list already emptied.
    EXPECT_EQ(w.takeEvents().size(), 1u);
    EXPECT_TRUE(w.takeEvents().empty());
}

// Four players at one save point: player 0 on it, the others 32, 38 and 44 units away along a
// golden-angle spiral, unless a wall is closer.
TEST(RespawnPoint, SpiralAroundTheSavePoint) {
    World w(makeConfig(4u));
    // makeArena replaces the generated map so no wall cuts the spiral around the save point at
    // cell (10,10).
    w.map = makeArena(20, 20);
    const Vec2 sp = cellCentre(10, 10);
    w.map.savePoints = {MapPoint{sp.x, sp.y, 0}};
    w.savePoint = 0;
    const float distances[] = {0.0f, 32.0f, 38.0f, 44.0f};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = w.respawnPoint(i);
        const float dx = p.x - sp.x;
        const float dy = p.y - sp.y;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), distances[i], 1e-3f) << i;
        if (i > 0) {
            // For i = 1 the offset is (cos 2.399, sin 2.399) × 32; each later player adds another
            // 2.399 rad and 6 units of distance.
            const float angle = static_cast<float>(i) * 2.399f;
            EXPECT_NEAR(dx, std::cos(angle) * distances[i], 1e-3f);
            EXPECT_NEAR(dy, std::sin(angle) * distances[i], 1e-3f);
        }
    }
    // Without save points: the centre of the start room; against a wall the spiral is cut short.
    w.map.savePoints.clear();
    EXPECT_FLOAT_EQ(w.respawnPoint(0).x, 400.0f);
    w.map.savePoints = {MapPoint{53.0f, 53.0f, 0}};  // touching the west wall
    const Vec2 cut = w.respawnPoint(1);               // 2.399 rad points left and down
    // The leftward part of the offset is cut to nothing, so x stays at 53 within 0.01, while the
    // downward part still carries y more than 10 units.
    EXPECT_NEAR(cut.x, 53.0f, 0.01f);
    EXPECT_GT(cut.y, 53.0f + 10.0f);
}

// With clearDelay 10 the next level is built in the 600th step, counting the step in which the
// boss died.
TEST(LevelCountdown, NextLevelAfter600Steps) {
    World w(makeConfig(8u, 2));
    const uint16_t id = w.addPlayer("a", 0);
    // A dash still running at the level switch must be cut to zero when the next level starts.
    w.findPlayer(id)->dashTime = 0.1f;
    w.levelState = 1;  // as the boss's death sets it during a step
    w.levelTimer = w.config.clearDelay;
    int steps = 0;
    // The 1000-step cap ends the loop if the level never changes, so the count check fails instead
    // of hanging.
    while (w.level == 2 && steps < 1000) {
        w.step();
        ++steps;
    }
    EXPECT_EQ(steps, 600);
    EXPECT_EQ(w.level, 3);
    // levelsStarted stays 2: construction counted one level, and the countdown's new level adds
    // the second.
    EXPECT_EQ(w.levelsStarted, 2u);
    EXPECT_EQ(w.levelState, 0);
    EXPECT_EQ(w.levelTimer, 0.0f);
    const PlayerState& p = *w.findPlayer(id);
    EXPECT_EQ(p.dashTime, 0.0f);
    // The new level gives each player a 2.5 s spawn guard and moves him to his respawn point.
    EXPECT_EQ(p.spawnGuard, 2.5f);
    EXPECT_FLOAT_EQ(p.position.x, w.respawnPoint(0).x);
    // The events of the step that ended the level are dropped with it.
    EXPECT_TRUE(w.takeEvents().empty());
}

TEST(LevelCountdown, ClearDelayIsTakenFromTheConfiguration) {
    WorldConfig config = makeConfig(8u, 4);
    config.clearDelay = 0.5f;
    World w(config);
    w.levelState = 1;
    w.levelTimer = w.config.clearDelay;
    int steps = 0;
    while (w.level == 4 && steps < 1000) {
        w.step();
        ++steps;
    }
    // 0.5 / kDt is 30 steps; float rounding in the countdown may take one more, so both 30 and 31
    // pass.
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
}

TEST(LevelCountdown, DeadPlayerStartsTheNextLevelAliveWithHisShield) {
    World w(makeConfig(8u, 5));
    const uint16_t id = w.addPlayer("a", 1);
    PlayerState& p = *w.findPlayer(id);
    // Dead, with a pending respawn and queued inputs: the switch revives him at full health,
    // leaves the shield at 7 and clears the inputs.
    p.alive = 0;
    p.health = 0.0f;
    p.respawnTime = 3.0f;
    p.shield = 7.0f;
    p.inputs.resize(5);
    w.levelState = 1;
    // A timer of one step, so the very next step() ends the level.
    w.levelTimer = kDt;
    w.step();
    ASSERT_EQ(w.level, 6);
    EXPECT_EQ(p.alive, 1);
    EXPECT_FLOAT_EQ(p.health, p.maxHealth());
    EXPECT_EQ(p.shield, 7.0f);
    EXPECT_TRUE(p.inputs.empty());
}

// After level 10 the run loops to level 1 at level-1 strength, keeping coins and the bag.
TEST(LevelCountdown, LoopsFromLevelTenToOne) {
    World w(makeConfig(8u, 10));
    const uint16_t id = w.addPlayer("a", 0);
    PlayerState& p = *w.findPlayer(id);
    // Gear starts at level 9 here; the loop resets every equipped gear level to 1.
    ASSERT_EQ(p.gear[1].level, 9);
    // A bag item's gear level drops to 1 while its affix, 3, is kept.
    p.items.push_back(Item::fromGear(GearItem{2, 2, 0, 8, 3, 0}));
    // Powerup 1 keeps tier 2 and falls to level 1; a powerup never raised stays at level 0.
    p.powerups[1] = PowerupLevel{2, 6};
    p.statUps = {3, 3, 3, 3, 3};
    // The weapon mask 0b111 is cut to bit 0 alone, the selected weapon returns to 0 and weapon 2
    // loses its ammo.
    p.weapons = 0b00000111;
    p.weapon = 2;
    p.ammo[2] = 100;
    p.coins = 321;
    p.score = 55;
    p.health = 1.0f;

    w.levelState = 1;
    w.levelTimer = kDt;
    w.step();
    EXPECT_EQ(w.level, 1);
    EXPECT_EQ(w.loopCount, 1u);
    EXPECT_EQ(w.levelsStarted, 2u);
    for (const GearItem& g : p.gear) EXPECT_EQ(g.level, 1);
    EXPECT_EQ(p.items[0].gear.level, 1);
    EXPECT_EQ(p.items[0].gear.affix, 3);
    EXPECT_EQ(p.powerups[1].level, 1);
    EXPECT_EQ(p.powerups[1].tier, 2);
    EXPECT_EQ(p.powerups[2].level, 0);
    EXPECT_EQ(p.statUps, (std::array<uint8_t, 5>{}));
    EXPECT_EQ(p.weapons, 1);
    EXPECT_EQ(p.weapon, 0);
    EXPECT_EQ(p.ammo[2], 0);
    EXPECT_EQ(p.coins, 321);
    EXPECT_EQ(p.score, 55);
    EXPECT_FLOAT_EQ(p.health, p.maxHealth());
    EXPECT_FLOAT_EQ(p.shield, p.maxShield());

    const std::vector<GameEvent> events = w.takeEvents();
    // The RunLooped event holds 1 in a, and respawn point 0 in x and y.
    const GameEvent* looped = findEvent(events, EventType::RunLooped);
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(looped->a, 1);
    EXPECT_EQ(looped->x, w.respawnPoint(0).x);
    EXPECT_EQ(looped->y, w.respawnPoint(0).y);
}

TEST(StepPickups, TimedPickupsExpireAndDelaysRunDown) {
    World w(makeConfig(6u));
    w.pickups.clear();
    // The pickup spawned with true lives 45 s. After 2690 steps (44.83 s) it is still there, and
    // by 2710 steps (45.17 s) it is gone.
    w.spawnPickup(0, 0, Vec2{-500.0f, -500.0f}, true);
    Pickup& lasting = w.spawnPickup(2, 0, Vec2{-600.0f, -500.0f}, false);
    lasting.delay = 2.5f;
    ASSERT_EQ(w.pickups[0].life, 45.0f);
    for (int i = 0; i < 2690; ++i) w.step();
    ASSERT_EQ(w.pickups.size(), 2u);
    // The delay stops once it reaches zero: long after 2.5 s it sits between -kDt and 0, not near
    // -42.
    EXPECT_LE(w.pickups[1].delay, 0.0f);
    EXPECT_GT(w.pickups[1].delay, -kDt);
    for (int i = 0; i < 20; ++i) w.step();
    ASSERT_EQ(w.pickups.size(), 1u);
    EXPECT_EQ(w.pickups[0].kind, 2);
}

// Finished entities leave at the end of the step in order; enemies made during the step join
// after the others.
TEST(StepCompaction, RemovesFinishedAndAppendsPending) {
    World w(makeConfig(6u));
    w.enemies.clear();
    for (uint16_t id = 1; id <= 4; ++id) {
        Enemy e;
        e.id = id;
        // Enemy 2 is dead and must leave, while enemies 1, 3 and 4 keep their order.
        e.dead = id == 2 ? 1 : 0;
        w.enemies.push_back(e);
    }
    Enemy late;
    late.id = 9;
    // Enemy 9 waits in pendingEnemies and is appended after the surviving enemies during the step.
    w.pendingEnemies.push_back(late);
    Projectile done;
    done.done = 1;
    Projectile flying;
    flying.id = 5;
    flying.life = 10.0f;  // at rest on open floor: still flying after the step
    flying.position = w.respawnPoint(0);
    w.projectiles = {done, flying};
    Mine exploded;
    exploded.exploded = 1;
    w.mines.push_back(exploded);
    // Counted after the exploded mine is added, so the step removes exactly that one mine.
    const size_t minesBefore = w.mines.size();
    AreaStrike finished;
    finished.done = 1;
    w.strikes.push_back(finished);

    w.step();
    std::vector<uint16_t> ids;
    for (const Enemy& e : w.enemies) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 3, 4, 9}));
    EXPECT_TRUE(w.pendingEnemies.empty());
    ASSERT_EQ(w.projectiles.size(), 1u);
    EXPECT_EQ(w.projectiles[0].id, 5);
    EXPECT_EQ(w.mines.size(), minesBefore - 1);
    EXPECT_TRUE(w.strikes.empty());
    // The tick advances by one for each step.
    EXPECT_EQ(w.tick, 1u);
}

TEST(StepTimers, LocksCountDownAndHoldAtZero) {
    World w(makeConfig(6u));
    PlayerState& p = *w.findPlayer(w.addPlayer("a", 0));
    // 0.01 is less than one step, so healLock stops at 0 rather than going negative; the other
    // timers lose exactly kDt.
    p.healLock = 0.01f;
    p.shieldBeamLock = 1.0f;
    p.guard = 2.5f;
    p.drained = 4.0f;
    w.step();
    EXPECT_EQ(p.healLock, 0.0f);
    EXPECT_FLOAT_EQ(p.shieldBeamLock, 1.0f - kDt);
    EXPECT_FLOAT_EQ(p.guard, 2.5f - kDt);
    EXPECT_FLOAT_EQ(p.drained, 4.0f - kDt);
}
