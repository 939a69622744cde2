#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/world.h"
#include "world_fixture.h"

using world_fixture::kDt;
using world_fixture::makeArena;
using world_fixture::makeConfig;
using world_fixture::makeInput;

namespace {

// A World whose level is a plain 30 x 30 arena, with n players standing apart in its middle.
struct ArenaWorld {
    World world{makeConfig(21u)};
    ArenaWorld(int players, std::vector<uint8_t> roles = {}) {
        world.resetLevel(makeArena(30, 30));
        for (int i = 0; i < players; ++i) {
            world.addPlayer("p", 0);
            PlayerState& p = world.players.back();
            p.position = cellCentre(10 + i, 15);
            p.spawnGuard = 0.0f;
            if (static_cast<size_t>(i) < roles.size()) p.role = roles[static_cast<size_t>(i)];
        }
        world.takeEvents();
    }
    PlayerState& player(int i) { return world.players[static_cast<size_t>(i)]; }
};

int countEvents(const std::vector<GameEvent>& events, EventType type) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [type](const GameEvent& e) { return e.type == static_cast<uint8_t>(type); }));
}

}  // namespace

// A respawned player has full health and at least half his maximum shield.
TEST(Respawn, RestoresHealthAndHalfTheShield) {
    struct Case {
        float shieldAtDeath;
        float expectedShield;
    };
    for (const Case& c : {Case{10.0f, 25.0f}, Case{40.0f, 40.0f}}) {
        ArenaWorld a(1);
        PlayerState& p = a.player(0);
        p.alive = 0;
        p.health = 0.0f;
        p.shield = c.shieldAtDeath;
        p.respawnTime = 2.0f * kDt;
        p.dashTime = 0.1f;
        p.energy = 3.0f;
        p.position = cellCentre(3, 3);
        a.world.step();
        EXPECT_EQ(p.alive, 0);
        a.world.step();
        ASSERT_EQ(p.alive, 1);
        EXPECT_FLOAT_EQ(p.health, 100.0f);
        EXPECT_FLOAT_EQ(p.shield, c.expectedShield);
        EXPECT_EQ(p.dashTime, 0.0f);
        EXPECT_EQ(p.energy, 100.0f);
        EXPECT_EQ(p.spawnGuard, 2.5f);
        EXPECT_EQ(p.room, -1);
        EXPECT_FLOAT_EQ(p.position.x, a.world.respawnPoint(0).x);
        EXPECT_EQ(countEvents(a.world.takeEvents(), EventType::PlayerAppeared), 1);
    }
}

TEST(Timers, BuffsDebuffsAndRegen) {
    ArenaWorld a(1);
    PlayerState& p = a.player(0);
    p.buffs[kBuffRegen] = 1.0f;
    p.buffs[kBuffHaste] = kDt * 0.5f;
    p.debuffs[kDebuffSlowed] = 0.5f;
    p.spawnGuard = 0.01f;
    p.health = 50.0f;
    a.world.step();
    EXPECT_FLOAT_EQ(p.buffs[kBuffRegen], 1.0f - kDt);
    EXPECT_EQ(p.buffs[kBuffHaste], 0.0f);
    EXPECT_FLOAT_EQ(p.debuffs[kDebuffSlowed], 0.5f - kDt);
    EXPECT_EQ(p.spawnGuard, 0.0f);
    EXPECT_FLOAT_EQ(p.health, 50.0f + 0.06666667f);
}

TEST(Overdrive, RunsFiveSecondsThenRecharges) {
    ArenaWorld a(1);
    PlayerState& p = a.player(0);
    a.world.updateClassAbility(p, true);
    EXPECT_FLOAT_EQ(p.abilityTime, 5.0f);
    EXPECT_EQ(countEvents(a.world.takeEvents(), EventType::AbilityUsed), 1);
    int steps = 0;
    while (p.abilityTime > 0.0f && steps < 1000) {
        a.world.updateClassAbility(p, true);
        ++steps;
    }
    EXPECT_NEAR(steps, 300, 1);
    EXPECT_EQ(p.abilityRecharge, 20.0f);
    a.world.updateClassAbility(p, true);  // still recharging
    EXPECT_EQ(p.abilityTime, 0.0f);
}

// A HEALER needs 15 energy to start MENDING BEAM; at 0 he is exhausted until he regains 25.
TEST(MendingBeam, EnergyThresholds) {
    struct Case {
        float energy;
        uint8_t exhausted;
        bool starts;
    };
    const Case cases[] = {
        {14.0f, 0, false}, {15.0f, 0, true}, {24.0f, 1, false}, {25.0f, 1, true}, {0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "energy " << c.energy << " exhausted " << int(c.exhausted));
        ArenaWorld a(1, {2});
        PlayerState& h = a.player(0);
        h.energy = c.energy;
        h.exhausted = c.exhausted;
        a.world.updateClassAbility(h, true);
        EXPECT_EQ(h.abilityTime > 0.0f, c.starts);
        EXPECT_EQ(h.exhausted, c.energy <= 0.0f ? 1 : (c.energy >= 25.0f ? 0 : c.exhausted));
    }
}

TEST(MendingBeam, NamedTargetIsHealedAndScores) {
    ArenaWorld a(2, {2, 0});
    PlayerState& h = a.player(0);
    PlayerState& t = a.player(1);
    t.health = 40.0f;
    h.lastInput.beamTarget = t.id;
    a.world.updateClassAbility(h, true);
    EXPECT_EQ(h.beamTarget, t.id);
    // The HEALER's aura (3/s) and his beam (32/s) both reach the target in the same step.
    EXPECT_FLOAT_EQ(t.health, 40.0f + 3.0f * kDt + 32.0f * kDt);
    EXPECT_EQ(t.healSource, h.id);
    EXPECT_FLOAT_EQ(t.healBeamLock, 1.5f);
    EXPECT_LT(h.energy, 100.0f);
    EXPECT_GT(h.score + h.scoreCarry, 0.0);
}

TEST(MendingBeam, UnnamedTargetIsTheHurtPlayerAlongTheAim) {
    ArenaWorld a(3, {2, 0, 0});
    PlayerState& h = a.player(0);
    a.player(1).position = Vec2{h.position.x + 100.0f, h.position.y};        // straight ahead
    a.player(2).position = Vec2{h.position.x + 100.0f, h.position.y + 20.0f}; // slightly off
    a.player(1).health = 99.0f;
    a.player(2).health = 20.0f;
    h.aim = 0.0f;
    a.world.updateClassAbility(h, true);
    EXPECT_EQ(h.beamTarget, a.player(2).id);

    // Nobody near the aim line: the HEALER beams himself.
    ArenaWorld b(2, {2, 0});
    b.player(1).position = Vec2{b.player(0).position.x - 100.0f, b.player(0).position.y};
    b.player(0).aim = 0.0f;
    b.world.updateClassAbility(b.player(0), true);
    EXPECT_EQ(b.player(0).beamTarget, b.player(0).id);
}

// One restorer at a time: another's heal is refused while the first one's locks run.
TEST(Restore, LocksKeepOtherRestorersOff) {
    ArenaWorld a(3, {2, 2, 0});
    PlayerState& h1 = a.player(0);
    PlayerState& h2 = a.player(1);
    PlayerState& t = a.player(2);
    t.health = 10.0f;
    a.world.restore(h1, t, 32.0f, true);
    const float afterFirst = t.health;
    EXPECT_GT(afterFirst, 10.0f);
    a.world.restore(h2, t, 32.0f, true);
    EXPECT_EQ(t.health, afterFirst);

    // The locks run out 1.5 s after the first HEALER stopped. Both HEALERs stand back meanwhile,
    // so that their auras do not touch the target.
    h1.position = cellCentre(2, 2);
    h2.position = cellCentre(2, 27);
    t.position = cellCentre(25, 15);
    for (int i = 0; i < 89; ++i) a.world.step();
    a.world.restore(h2, t, 32.0f, true);
    EXPECT_EQ(t.health, afterFirst);
    a.world.step();
    a.world.step();
    a.world.restore(h2, t, 32.0f, true);
    EXPECT_GT(t.health, afterFirst);
    EXPECT_EQ(t.healSource, h2.id);
}

TEST(Restore, ChargesEnergyUnlessFreeSelfAura) {
    ArenaWorld a(2, {1, 0});
    PlayerState& tank = a.player(0);
    PlayerState& other = a.player(1);
    tank.shield = 10.0f;
    tank.energyIdle = 1.0f;
    other.shield = 10.0f;
    a.world.restore(tank, tank, 4.0f, false);
    EXPECT_EQ(tank.energyIdle, 1.0f);
    EXPECT_EQ(tank.energy, 100.0f);
    EXPECT_FLOAT_EQ(tank.shield, 10.0f + 4.0f * kDt);
    a.world.restore(tank, other, 4.0f, false);
    EXPECT_FLOAT_EQ(tank.energy, 100.0f - 4.0f * kDt * 0.25f);
    EXPECT_EQ(tank.energyIdle, 0.0f);

    tank.drained = 1.0f;
    const float before = other.shield;
    a.world.restore(tank, other, 4.0f, false);
    EXPECT_EQ(other.shield, before);
}

// BULWARK restores the TANK's own shield too, at the energy price, and stops him firing.
TEST(Bulwark, RestoresOwnShieldAtTheEnergyPrice) {
    ArenaWorld a(1, {1});
    PlayerState& tank = a.player(0);
    tank.shield = 50.0f;
    a.world.updateClassAbility(tank, true);
    EXPECT_FLOAT_EQ(tank.abilityTime, 3.5f - kDt);
    EXPECT_FLOAT_EQ(tank.shield, 50.0f + 4.0f * kDt + 40.0f * kDt);
    EXPECT_FLOAT_EQ(tank.energy, 100.0f - 40.0f * kDt * 0.25f);
}

TEST(Bulwark, EndsWhenEnergyRunsOut) {
    ArenaWorld a(2, {1, 0});
    PlayerState& tank = a.player(0);
    a.player(1).shield = 0.0f;
    tank.energy = 0.0f;
    tank.abilityTime = 1.0f;  // running
    a.world.updateClassAbility(tank, false);
    EXPECT_EQ(tank.exhausted, 1);
    EXPECT_EQ(a.player(1).shield, 0.0f);
    EXPECT_EQ(tank.abilityTime, 0.0f);
    EXPECT_EQ(tank.abilityRecharge, 12.0f);
}

// A held fire button fires on the step its input arrives and for the 11 steps after it, never
// for a TANK while BULWARK runs. The cool-down is cleared before each step, so every step on
// which the gate is open fires.
TEST(FireGate, ElevenStepsAfterTheLastInputAndNeverUnderBulwark) {
    struct Case {
        const char* name;
        uint8_t role;
        bool bulwark;
        int shots;
    };
    const Case cases[] = {{"dps", 0, false, 12}, {"tank", 1, false, 12}, {"tank under BULWARK", 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaWorld a(1, {c.role});
        PlayerState& p = a.player(0);
        a.world.pushInput(p.id, makeInput(0, 0, kButtonFire));
        int shots = 0;
        for (int step = 0; step < 20; ++step) {
            p.fireCooldown = 0.0f;
            if (c.bulwark) p.abilityTime = 3.0f;
            a.world.updatePlayer(p);
            shots += countEvents(a.world.takeEvents(), EventType::Shot);
        }
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(p.idleSteps, 19);
    }
}

TEST(Outlets, RechargeShieldWithin62Units) {
    ArenaWorld a(1);
    PlayerState& p = a.player(0);
    a.world.map.outlets.push_back(MapPoint{p.position.x + 61.0f, p.position.y, 0});
    p.shield = 10.0f;
    a.world.step();
    EXPECT_FLOAT_EQ(p.shield, 10.0f + 0.53333336f);
    a.world.map.outlets[0].x = p.position.x + 63.0f;
    a.world.step();
    EXPECT_FLOAT_EQ(p.shield, 10.0f + 0.53333336f);
}

TEST(SavePoints, FurthestReachedIsKept) {
    ArenaWorld a(1);
    PlayerState& p = a.player(0);
    TileMap& m = a.world.map;
    m.savePoints = {MapPoint{60.0f, 60.0f, -1}, MapPoint{400.0f, 200.0f, -1}, MapPoint{900.0f, 900.0f, -1}};
    p.position = Vec2{900.0f, 950.0f};  // 50 units from save point 2
    a.world.step();
    EXPECT_EQ(a.world.savePoint, 2);
    std::vector<GameEvent> events = a.world.takeEvents();
    ASSERT_EQ(countEvents(events, EventType::SavePointReached), 1);
    p.position = Vec2{400.0f, 200.0f};  // an earlier one does not count
    a.world.step();
    EXPECT_EQ(a.world.savePoint, 2);
    EXPECT_EQ(countEvents(a.world.takeEvents(), EventType::SavePointReached), 0);
}

TEST(SavePoints, ReachedByEnteringTheirRoom) {
    ArenaWorld a(1);
    a.world.map.savePoints = {MapPoint{60.0f, 60.0f, 0}, MapPoint{1000.0f, 1000.0f, 0}};
    a.world.step();  // the arena is room 0
    EXPECT_EQ(a.world.savePoint, 1);
}

// The first visit of a room sizes its enemies to the party; bosses scale when they wake instead.
TEST(RoomEntry, FirstVisitScalesEnemiesToTheParty) {
    ArenaWorld a(4);
    for (int i = 1; i < 4; ++i) a.player(i).position = Vec2{-500.0f, -500.0f};  // outside every room
    a.world.step();
    for (int i = 0; i < 4; ++i) a.player(i).room = -1;
    a.world.roomCounters.assign(1, RoomCounter{});

    Enemy& grunt = a.world.spawnEnemy(1, cellCentre(20, 20), 0, 0.0f, 0);
    grunt.health = grunt.maxHealth = 30.0f;
    grunt.shield = grunt.maxShield = 10.0f;
    Enemy& boss = a.world.spawnEnemy(7, cellCentre(22, 20), 0, 0.0f, 0);
    boss.health = boss.maxHealth = 850.0f;
    a.world.step();
    EXPECT_EQ(a.player(0).room, 0);
    EXPECT_EQ(a.world.roomCounters[0].entered, 1);
    EXPECT_FLOAT_EQ(a.world.enemies[0].health, 30.0f * 2.2f);
    EXPECT_FLOAT_EQ(a.world.enemies[0].maxShield, 10.0f * 2.2f);
    // The boss wakes with the room: four living players make it 1 + 0.6 x 3 = 2.8 times its base.
    EXPECT_FLOAT_EQ(a.world.enemies[1].health, 850.0f * 2.8f);

    // A later entry does not scale again.
    a.player(0).room = -1;
    a.world.step();
    EXPECT_FLOAT_EQ(a.world.enemies[0].health, 30.0f * 2.2f);
}
