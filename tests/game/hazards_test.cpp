#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "enemy_fixture.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

// The kinds travel in HazardNotice events and views, so their numbers are pinned here as well.
static_assert(kRaid == 0 && kMeteor == 1 && kPortal == 2 && kFlare == 3 && kBreach == 4 && kWheel == 5 &&
              kNoHazard == 6);
constexpr uint8_t kNone = kNoHazard;

TEST(HazardSchedule, KindsByLevelRepeatEveryTenLevels) {
    struct Case {
        int32_t level;
        uint8_t slot0;
        uint8_t slot1;
    };
    const Case cases[] = {{1, kNone, kNone},   {2, kNone, kNone},    {3, kNone, kNone},   {4, kRaid, kNone},
                          {5, kNone, kNone},   {6, kMeteor, kNone},  {7, kPortal, kNone}, {8, kNone, kNone},
                          {9, kWheel, kNone},  {10, kFlare, kBreach}, {14, kRaid, kNone},  {20, kFlare, kBreach},
                          {0, kFlare, kBreach}, {-6, kRaid, kNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(levelHazardKind(c.level, 0), c.slot0);
        EXPECT_EQ(levelHazardKind(c.level, 1), c.slot1);
        EXPECT_EQ(levelHazardKind(c.level, 2), kNone);
    }
}

// Steps until a warning of the kind is announced; -1 when none comes within the limit.
int stepsToWarning(World& w, uint8_t kind, int limit) {
    for (int i = 1; i <= limit; ++i) {
        w.step();
        for (const GameEvent& e : w.takeEvents()) {
            if (e.type == static_cast<uint8_t>(EventType::HazardNotice) && e.a == kind * 256) return i;
        }
    }
    return -1;
}

TEST(HazardSchedule, FirstDelaysThenLaterDelaysWithinTheirRanges) {
    struct Case {
        int32_t level;
        uint8_t kind;
        float first;
        float low;
        float high;
    };
    const Case cases[] = {
        {4, kRaid, 22.0f, 26.0f, 38.0f},
        {6, kMeteor, 14.0f, 16.0f, 25.0f},
        {7, kPortal, 8.0f, 9.0f, 15.0f},
        {9, kWheel, 16.0f, 32.0f, 42.0f},
        {10, kFlare, 24.0f, 38.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        World w(config(5, c.level));
        const uint16_t id = w.addPlayer("p", 0);
        w.findPlayer(id)->invincible = 1;
        EXPECT_NEAR(w.hazardTimers[0], c.first, 1e-6f);
        const int first = stepsToWarning(w, c.kind, 4000);
        EXPECT_NEAR(static_cast<float>(first), c.first * 60.0f, 1.0f);
        const float later = w.hazardTimers[0];
        EXPECT_GE(later, c.low);
        EXPECT_LT(later, c.high);
    }
}

TEST(HazardSchedule, ARaidWithNobodyInARoomRetriesEveryTwoSeconds) {
    World w(config(5, 4));
    TileMap m = wallMap(30, 12, 4);
    addRoom(m, 1, 1, 10, 10, RoomMain, 0.3f, 1);
    carve(m, 11, 5, 10, 1);  // a corridor
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    placePlayer(w, id, cellCentre(15, 5));
    w.setHazardTimer(0, 1.0f / 60.0f);
    w.updateHazards();
    EXPECT_TRUE(w.hazards.empty());
    EXPECT_EQ(w.hazardTimers[0], 2.0f);
    // Into the room: the next try finds it.
    placePlayer(w, id, cellCentre(5, 5));
    int steps = 0;
    while (w.hazards.empty() && steps < 200) {
        w.updateHazards();
        ++steps;
    }
    // 2 s in steps of 1/60, give or take the rounding of the single-precision countdown.
    EXPECT_GE(steps, 120);
    EXPECT_LE(steps, 121);
    ASSERT_EQ(w.hazards.size(), 1u);
    EXPECT_EQ(w.hazards[0].room, 0);
    // A second raid cannot start while this one runs.
    EXPECT_EQ(w.startHazard(kRaid), -1);
}

// A RAID bombs the room holding the most living players. A room that only equals the best so
// far takes over on a draw below 50 of 100; a larger count takes over without a draw.
TEST(Raid, TheFullestRoomIsBombedAndATieIsDrawn) {
    struct Case {
        const char* name;
        std::vector<int> rooms;  // the room of each player, in joining order
    };
    const Case cases[] = {
        {"one each", {0, 1}},              // B ties with A: one draw
        {"two against one", {1, 0, 1}},    // B leads, A has fewer (no draw), B ties itself (a draw)
        {"three in one room", {0, 0, 0}},  // every later visit ties the best: two draws
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(config(5, 4));
        TileMap m = wallMap(30, 12, 4);
        const int32_t roomIndex[2] = {addRoom(m, 1, 1, 10, 10, RoomMain, 0.3f, 1),
                                      addRoom(m, 15, 1, 10, 10, RoomMain, 0.4f, 2)};
        install(w, std::move(m));
        for (size_t i = 0; i < c.rooms.size(); ++i) {
            const uint16_t id = w.addPlayer("p", 0);
            const Vec2 at = cellCentre(c.rooms[i] == 0 ? 3 + int32_t(i) : 17 + int32_t(i), 5);
            placePlayer(w, id, at);
        }
        std::set<int16_t> chosen;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            w.hazards.clear();
            w.rng.seed(seed, 9u);
            Pcg32 mirror = w.rng;
            // The rule replayed: per player in order, its room's count against the best so far.
            int32_t best = -1;
            int32_t bestCount = 0;
            for (size_t i = 0; i < c.rooms.size(); ++i) {
                const int32_t r = roomIndex[c.rooms[i]];
                const int32_t count = static_cast<int32_t>(std::count(c.rooms.begin(), c.rooms.end(), c.rooms[i]));
                if (count > bestCount) {
                    bestCount = count;
                    best = r;
                } else if (count == bestCount && mirror.next() % 100u < 50u) {
                    best = r;
                }
            }
            const float angle = mirror.nextFloat(0.0f, 1.0f) * kTwoPi;
            ASSERT_EQ(w.startHazard(kRaid), 0);
            ASSERT_EQ(w.hazards[0].room, best) << "seed " << seed;
            ASSERT_EQ(w.hazards[0].angle, angle);
            ASSERT_EQ(w.rng.state, mirror.state) << "seed " << seed;
            chosen.insert(w.hazards[0].room);
        }
        if (c.rooms == std::vector<int>{0, 1}) {
            EXPECT_EQ(chosen.size(), 2u) << "both sides of the tie were drawn";
        }
    }
}

TEST(HazardSchedule, HazardsSwitchedOffOrAClearedLevelRunNothing) {
    WorldConfig c = config(5, 10);
    c.hazardsOn = 0;
    World off(c);
    off.addPlayer("p", 0);
    for (int i = 0; i < 60 * 40; ++i) off.step();
    EXPECT_TRUE(off.hazards.empty());
    EXPECT_NEAR(off.hazardTimers[0], 24.0f, 1e-6f);

    World on(config(5, 10));
    on.addPlayer("p", 0);
    ASSERT_EQ(on.startHazard(kFlare), 0);
    on.levelState = 1;
    on.updateHazards();
    EXPECT_TRUE(on.hazards.empty());
}

// Level 10 layout: an open main room (path index 1), a covered room (path index 2) and a
// corridor.
struct Level10 {
    World w{config(3, 10)};
    uint16_t inOpen = 0, inCovered = 0, inCorridor = 0;
    int32_t open = 0, covered = 0;

    Level10() {
        TileMap m = wallMap(44, 14, 10);
        open = addRoom(m, 1, 1, 12, 12, RoomMain, 0.1f, 1);
        covered = addRoom(m, 30, 1, 12, 12, RoomMain, 0.2f, 2);
        carve(m, 13, 6, 17, 1);
        install(w, std::move(m));
        inOpen = w.addPlayer("a", 0);
        inCovered = w.addPlayer("b", 0);
        inCorridor = w.addPlayer("c", 0);
        placePlayer(w, inOpen, cellCentre(6, 6));
        placePlayer(w, inCovered, cellCentre(36, 6));
        placePlayer(w, inCorridor, cellCentre(20, 6));
        for (PlayerState& p : w.players) p.spawnGuard = 0.0f;
    }
};

TEST(Flare, BurnsOnlyPlayersInOpenRoomsFourTimesASecond) {
    Level10 l;
    ASSERT_FALSE(l.w.map.isRoomCovered(l.open));
    ASSERT_TRUE(l.w.map.isRoomCovered(l.covered));
    ASSERT_EQ(l.w.startHazard(kFlare), 0);
    // FLARE and BREACH exclude each other.
    EXPECT_EQ(l.w.startHazard(kBreach), -1);
    EXPECT_EQ(l.w.startHazard(kFlare), -1);
    std::vector<float> before;
    for (const PlayerState& p : l.w.players) before.push_back(p.health + p.shield);
    // Through the warning (6 s) and one second of the flare.
    for (int i = 0; i < 7 * 60; ++i) {
        l.w.updateHazards();
        for (PlayerState& p : l.w.players) p.guard = 0.0f;
    }
    const PlayerState& burnt = *l.w.findPlayer(l.inOpen);
    const float perTick = burnt.maxHealth() * 0.11f * 0.25f;
    EXPECT_NEAR(perTick, burnt.maxHealth() * 0.0275f, 1e-4f);
    const float lost = before[0] - (burnt.health + burnt.shield);
    // Four ticks a second, give or take the one on the phase boundary.
    EXPECT_GE(lost, 3.0f * perTick - 1e-3f);
    EXPECT_LE(lost, 5.0f * perTick + 1e-3f);
    EXPECT_EQ(std::fmod(lost, perTick) < 1e-3f || std::fmod(lost, perTick) > perTick - 1e-3f, true);
    EXPECT_EQ(l.w.findPlayer(l.inCovered)->health + l.w.findPlayer(l.inCovered)->shield, before[1]);
    EXPECT_EQ(l.w.findPlayer(l.inCorridor)->health + l.w.findPlayer(l.inCorridor)->shield, before[2]);
}

TEST(Breach, PullsTowardTheHoleInsideItsRoomAndNotBeyond) {
    Level10 l;
    // Only the covered room holds a living player in a covered room: the breach opens there.
    ASSERT_EQ(l.w.startHazard(kBreach), 0);
    const Hazard breach = l.w.hazards[0];
    EXPECT_EQ(breach.room, l.covered);
    for (int i = 0; i < 80; ++i) l.w.updateHazards();  // past the 1.2 s warning
    ASSERT_EQ(l.w.hazards.size(), 1u);
    ASSERT_EQ(l.w.hazards[0].phase, 1);

    struct Case {
        Vec2 at;
        float expected;  // strength in units per second, 0 for none
    };
    const Vec2 c = breach.position;
    const Vec2 inward{std::cos(breach.angle), std::sin(breach.angle)};
    const Case cases[] = {
        {Vec2{c.x + inward.x * 100.0f, c.y + inward.y * 100.0f}, 205.0f - 100.0f / 640.0f * 145.0f},
        {Vec2{c.x + inward.x * 300.0f, c.y + inward.y * 300.0f}, 205.0f - 300.0f / 640.0f * 145.0f},
        {cellCentre(6, 6), 0.0f},     // another room
        {c, 0.0f},                    // at the hole itself
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.x << "," << k.at.y);
        const Vec2 pull = breachPull(l.w.map, l.w.hazards, k.at);
        EXPECT_NEAR(std::sqrt(pull.x * pull.x + pull.y * pull.y), k.expected, 1e-3f);
        if (k.expected > 0.0f) {
            // Toward the hole.
            EXPECT_LT(pull.x * inward.x + pull.y * inward.y, 0.0f);
        }
        const LevelRule rule = levelRule(l.w.map, l.w.hazards, k.at);
        EXPECT_EQ(rule.drift, 0);
        EXPECT_EQ(rule.pull.x, pull.x);
    }
    // A corridor point near the hole is pulled only within 280 units.
    l.w.map.level = 8;
    const LevelRule ice = levelRule(l.w.map, l.w.hazards, cellCentre(36, 6));
    EXPECT_EQ(ice.drift, 1);
    EXPECT_EQ(ice.pull.x, 0.0f);
    EXPECT_EQ(ice.pull.y, 0.0f);
}

TEST(Breach, DragsEnemiesOfItsRoomAndHurtsThoseAtTheHole) {
    Level10 l;
    ASSERT_EQ(l.w.startHazard(kBreach), 0);
    const Hazard h = l.w.hazards[0];
    const Vec2 c = h.position;
    const Vec2 inward{std::cos(h.angle), std::sin(h.angle)};
    Enemy& e = l.w.spawnEnemy(1, Vec2{c.x + inward.x * 200.0f, c.y + inward.y * 200.0f}, l.covered, 0.0f, 0);
    const Vec2 start = e.position;
    PlayerState& near = *l.w.findPlayer(l.inCovered);
    near.position = Vec2{c.x + inward.x * 40.0f, c.y + inward.y * 40.0f};
    near.guard = 0.0f;
    const float before = near.health + near.shield;
    for (int i = 0; i < 60 * 3; ++i) l.w.updateHazards();
    const float moved = std::sqrt((l.w.enemies[0].position.x - start.x) * (l.w.enemies[0].position.x - start.x) +
                                  (l.w.enemies[0].position.y - start.y) * (l.w.enemies[0].position.y - start.y));
    EXPECT_GT(moved, 100.0f);
    EXPECT_LT(near.health + near.shield, before);
}

TEST(Portal, NeverOpensInTheBossRoomAndThrowsPlayersElsewhere) {
    World w(config(12, 7));
    TileMap m = wallMap(60, 14, 7);
    const int32_t a = addRoom(m, 1, 1, 12, 12, RoomMain, 0.1f, 1);
    const int32_t b = addRoom(m, 16, 1, 12, 12, RoomMain, 0.2f, 2);
    const int32_t boss = addRoom(m, 31, 1, 12, 12, RoomLast, 1.0f, 9);
    const int32_t secret = addRoom(m, 46, 1, 12, 12, RoomSecret, 1.0f);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    placePlayer(w, id, cellCentre(37, 6));
    EXPECT_EQ(w.startHazard(kPortal), -1);  // in the boss room
    placePlayer(w, id, cellCentre(3, 3));
    ASSERT_EQ(w.startHazard(kPortal), 0);
    EXPECT_EQ(w.hazards[0].room, a);
    ASSERT_EQ(w.startHazard(kPortal), 1);
    EXPECT_EQ(w.startHazard(kPortal), -1);  // two at most
    w.hazards.resize(1);
    const Vec2 portal = w.hazards[0].position;
    for (int i = 0; i < 60; ++i) w.updateHazards();  // the 0.9 s warning
    ASSERT_EQ(w.hazards[0].phase, 1);
    PlayerState& p = *w.findPlayer(id);
    p.position = portal;
    w.events.clear();
    w.updateHazards();
    EXPECT_EQ(w.map.roomAt(p.position), b);
    EXPECT_EQ(p.portalCooldown, 2.5f);
    EXPECT_GE(p.spawnGuard, 1.0f);
    EXPECT_EQ(countEvents(w.events, EventType::HazardNotice), 2u);
    (void)boss;
    (void)secret;
    // Back on the portal at once: not thrown again while the cool-down runs.
    p.position = portal;
    w.updateHazards();
    EXPECT_EQ(w.map.roomAt(p.position), a);
}

TEST(Meteor, AStrikeAimedIntoAWallLandsOnThePlayer) {
    World w(config(2, 6));
    TileMap m = wallMap(5, 5, 6);
    addRoom(m, 2, 2, 1, 1, RoomMain, 0.1f, 1);  // one floor cell walled in on every side
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    PlayerState& p = placePlayer(w, id, cellCentre(2, 2));
    for (int i = 0; i < 20; ++i) {
        w.hazards.clear();
        ASSERT_EQ(w.startHazard(kMeteor), 0);
        const float dx = w.hazards[0].position.x - p.position.x;
        const float dy = w.hazards[0].position.y - p.position.y;
        // Anything more than a few units off would be inside the walls around the cell.
        EXPECT_TRUE((dx == 0.0f && dy == 0.0f) || (std::fabs(dx) < 16.0f && std::fabs(dy) < 16.0f));
    }
}

TEST(Wheel, JackpotPaysEveryPlayerButNamesTheFirstLiving) {
    World w(config(6, 9));
    const uint16_t dead = w.addPlayer("a", 0);
    const uint16_t alive = w.addPlayer("b", 0);
    w.findPlayer(dead)->alive = 0;
    w.events.clear();
    w.applyWheelPrize(0);
    EXPECT_EQ(w.findPlayer(dead)->coins, 225);
    EXPECT_EQ(w.findPlayer(alive)->coins, 225);
    ASSERT_EQ(countEvents(w.events, EventType::CoinsGained), 1u);
    for (const GameEvent& e : w.events) {
        if (e.type == static_cast<uint8_t>(EventType::CoinsGained)) {
            EXPECT_EQ(e.b, alive);
        }
    }
}

TEST(Wheel, ClownGangAndBalloonsComeForTheLiving) {
    World w(config(6, 9));
    TileMap m = wallMap(30, 30, 9);
    addRoom(m, 1, 1, 28, 28, RoomMain, 0.4f, 3);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    placePlayer(w, id, cellCentre(15, 15));
    w.applyWheelPrize(2);
    ASSERT_FALSE(w.pendingEnemies.empty());
    EXPECT_LE(w.pendingEnemies.size(), 6u);  // 9 / 3 + 3 tries
    for (const Enemy& e : w.pendingEnemies) {
        EXPECT_TRUE(e.summoned);
        EXPECT_TRUE(e.awake);
        EXPECT_GE(e.materialiseTime, 0.6f);
        EXPECT_TRUE(e.kind == 0 || e.kind == 1);
    }
    w.applyWheelPrize(3);
    EXPECT_EQ(w.strikes.size(), 5u);
    for (const AreaStrike& s : w.strikes) {
        EXPECT_EQ(s.radius, 72.0f);
        EXPECT_FLOAT_EQ(s.damage, 20.0f * w.enemyDamageScale(0.5f));
        EXPECT_EQ(s.fuse, s.duration);
    }
}

}  // namespace
