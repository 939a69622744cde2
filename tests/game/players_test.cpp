#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/content.h"
#include "game/world.h"
#include "world_fixture.h"

using world_fixture::makeConfig;

namespace {

int countEvents(const std::vector<GameEvent>& events, EventType type) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [type](const GameEvent& e) { return e.type == static_cast<uint8_t>(type); }));
}

}  // namespace

TEST(AddPlayer, IdsNamesAndColours) {
    World w(makeConfig(11u));
    const uint16_t first = w.addPlayer("", 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(w.findPlayer(first)->name, "Player");
    EXPECT_EQ(w.addPlayer("Zed", 7), 2);  // an unknown role is taken as DPS
    EXPECT_EQ(w.findPlayer(2)->wantedRole, 0);
    EXPECT_EQ(w.findPlayer(2)->name, "Zed");
    EXPECT_EQ(w.findPlayer(2)->spawnGuard, 2.5f);

    // The counter wraps from 65535 to 1 and skips ids in use (1 and 2 here).
    w.nextPlayerId = 65535;
    EXPECT_EQ(w.addPlayer("c", 0), 65535);
    EXPECT_EQ(w.addPlayer("d", 0), 3);
    EXPECT_EQ(w.findPlayer(65535)->colour, (65535 - 1) % 8);
    EXPECT_EQ(w.findPlayer(3)->colour, 2);

    const std::vector<GameEvent> events = w.takeEvents();
    EXPECT_EQ(countEvents(events, EventType::PlayerAppeared), 4);
}

// Roles are granted in list order while a role has room: (players + 3) / 4 of each.
TEST(AddPlayer, RolesUpToTheCap) {
    struct Case {
        std::vector<uint8_t> wanted;
        std::vector<uint8_t> roles;
    };
    const Case cases[] = {
        {{1}, {1}},
        {{1, 1}, {1, 0}},
        {{1, 2}, {1, 2}},
        {{2, 2, 2, 2}, {2, 0, 0, 0}},
        // The fifth player raises the cap to 2: the first waiting TANK in list order gets it.
        {{1, 1, 1, 1, 1}, {1, 1, 0, 0, 0}},
        {{0, 2, 1, 2, 2, 1, 1, 0}, {0, 2, 1, 2, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        World w(makeConfig(3u));
        for (uint8_t role : c.wanted) w.addPlayer("p", role);
        std::vector<uint8_t> roles;
        for (const PlayerState& p : w.players) roles.push_back(p.role);
        EXPECT_EQ(roles, c.roles) << "players: " << c.wanted.size();
    }
}

TEST(AddPlayer, GrantedRoleKeepsHealthShareAndEmitsEvent) {
    World w(makeConfig(3u));
    const uint16_t id = w.addPlayer("t", 1);
    const PlayerState& p = *w.findPlayer(id);
    EXPECT_EQ(p.role, 1);
    EXPECT_FLOAT_EQ(p.health, 160.0f);  // full health as DPS stays full as TANK
    EXPECT_FLOAT_EQ(p.shield, 100.0f);
    EXPECT_EQ(p.energy, 100.0f);
    const std::vector<GameEvent> events = w.takeEvents();
    ASSERT_EQ(countEvents(events, EventType::RoleGranted), 1);
    const GameEvent& granted = events.back();
    EXPECT_EQ(granted.a, 1);
    EXPECT_EQ(granted.b, id);
}

TEST(AddPlayer, LateJoinerWearsIssuedKitOfTheLevel) {
    World w(makeConfig(5u, 4));
    const uint16_t id = w.addPlayer("late", 2);
    const PlayerState& p = *w.findPlayer(id);
    ASSERT_EQ(p.role, 2);
    for (uint8_t slot = 0; slot < 5; ++slot) {
        const GearItem g = gearAt(p.gear, slot);
        EXPECT_EQ(g.slot, slot);
        EXPECT_EQ(g.level, 3);
        EXPECT_EQ(g.quality, 0);
        EXPECT_EQ(g.role, 2);
        EXPECT_EQ(g.issued, 1);
    }
    EXPECT_EQ(gearAt(p.gear, 5).level, 0);
    EXPECT_GT(p.gearStats.health, 0.0f);
    EXPECT_GT(p.maxHealth(), 90.0f);
    EXPECT_FLOAT_EQ(p.health, p.maxHealth());
    EXPECT_FLOAT_EQ(p.shield, p.maxShield());

    World first(makeConfig(5u, 1));
    EXPECT_EQ(first.findPlayer(first.addPlayer("early", 0))->gear[0].level, 0);
}

TEST(PlayerStats, MaximaAddStatUpsGearAndPowerups) {
    World w(makeConfig(2u));
    PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
    EXPECT_FLOAT_EQ(p.maxHealth(), 100.0f);
    EXPECT_FLOAT_EQ(p.maxShield(), 50.0f);
    p.statUps[kStatMaxHealth] = 2;
    p.statUps[kStatMaxShield] = 1;
    p.gearStats.health = 10.0f;
    p.powerups[0] = PowerupLevel{0, 1};  // VITALITY strength 1: +8 %
    p.powerups[5] = PowerupLevel{0, 1};  // AEGIS strength 1: +12 %
    EXPECT_FLOAT_EQ(p.maxHealth(), (40.0f + 100.0f + 10.0f) * 1.08f);
    EXPECT_FLOAT_EQ(p.maxShield(), (25.0f + 50.0f) * 1.12f);
}

TEST(PlayerStats, StatUpsStopAtTwelve) {
    World w(makeConfig(2u));
    PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
    p.health = 100.0f;
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(w.addStatUp(p, kStatDamage));
    EXPECT_FALSE(w.addStatUp(p, kStatDamage));
    EXPECT_FALSE(w.addStatUp(p, 5));  // 5 wraps to DAMAGE UP
    EXPECT_EQ(p.statUps[kStatDamage], 12);

    EXPECT_TRUE(w.addStatUp(p, 8));  // MAX HEALTH UP: +20 health, within the new maximum
    EXPECT_FLOAT_EQ(p.health, 120.0f);
    p.shield = 70.0f;
    EXPECT_TRUE(w.addStatUp(p, kStatMaxShield));
    EXPECT_FLOAT_EQ(p.shield, 75.0f);
}

TEST(PlayerStats, RefreshStatsSumsGearAndClamps) {
    World w(makeConfig(2u));
    PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
    GearItem vest;
    vest.slot = 1;
    vest.level = 2;
    p.gear[1] = vest;
    w.refreshStats(p);
    EXPECT_FLOAT_EQ(p.gearStats.health, gearStats(vest).health);
    EXPECT_FLOAT_EQ(p.gearStats.armour, gearStats(vest).armour);
    p.health = p.maxHealth();
    p.gear[1] = GearItem{};
    w.refreshStats(p);
    EXPECT_EQ(p.gearStats.health, 0.0f);
    EXPECT_FLOAT_EQ(p.health, 100.0f);
}

TEST(Weapons, RoleWeaponMapsBoundRows) {
    EXPECT_EQ(roleWeapon(0, 7), 4);
    EXPECT_EQ(roleWeapon(1, 4), 7);
    EXPECT_EQ(roleWeapon(2, 4), 6);
    EXPECT_EQ(roleWeapon(2, 7), 6);
    EXPECT_EQ(roleWeapon(1, 3), 3);
    EXPECT_EQ(roleWeapon(2, 0), 0);
}

// Another role's weapon turns into the role's own with the same share of its cap (at least 1).
TEST(Weapons, NormalizeConvertsOtherRolesWeapons) {
    struct Case {
        uint8_t role;
        uint8_t ownedRow;
        uint16_t ammo;
        uint8_t ownRow;
        uint16_t ownAmmoBefore;  // 0xFFFF: not owned before
        uint16_t expectedAmmo;
    };
    const Case cases[] = {
        {2, 4, 12, 6, 0xFFFF, 90},  // HEALER with half the Rockets: half the Remedy doses
        {2, 4, 0, 6, 0xFFFF, 1},    // empty still gives one
        {1, 6, 180, 7, 0xFFFF, 15},
        {0, 7, 5, 4, 20, 24},       // 8 converted + 20 owned, capped at 24
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << int(c.role) << " row " << int(c.ownedRow));
        World w(makeConfig(2u));
        PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
        p.role = c.role;
        p.weapons = static_cast<uint8_t>(1u | (1u << c.ownedRow));
        p.ammo[c.ownedRow] = c.ammo;
        if (c.ownAmmoBefore != 0xFFFF) {
            p.weapons |= static_cast<uint8_t>(1u << c.ownRow);
            p.ammo[c.ownRow] = c.ownAmmoBefore;
        }
        p.weapon = c.ownedRow;
        w.normalizeWeapons(p);
        EXPECT_EQ(p.weapons, static_cast<uint8_t>(1u | (1u << c.ownRow)));
        EXPECT_EQ(p.ammo[c.ownedRow], 0);
        EXPECT_EQ(p.ammo[c.ownRow], c.expectedAmmo);
        EXPECT_EQ(p.weapon, c.ownRow);
    }
}

TEST(Weapons, NormalizeFallsBackToRifle) {
    World w(makeConfig(2u));
    PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
    p.weapons = 0b00000101;
    p.weapon = 3;  // not owned
    w.normalizeWeapons(p);
    EXPECT_EQ(p.weapon, 0);
    p.weapon = 9;
    w.normalizeWeapons(p);
    EXPECT_EQ(p.weapon, 0);
    p.weapon = 2;
    w.normalizeWeapons(p);
    EXPECT_EQ(p.weapon, 2);
}

TEST(Score, FractionsCarryOver) {
    World w(makeConfig(2u));
    PlayerState& p = *w.findPlayer(w.addPlayer("p", 0));
    EXPECT_EQ(w.addScore(p, 0.4f), 0);
    EXPECT_EQ(w.addScore(p, 0.4f), 0);
    EXPECT_EQ(w.addScore(p, 0.4f), 1);
    EXPECT_EQ(w.addScore(p, 5.5f), 5);
    EXPECT_EQ(w.addScore(p, -3.0f), 0);
    EXPECT_EQ(w.addScore(p, 0.0f), 0);
    EXPECT_EQ(p.score, 6);
    EXPECT_NEAR(p.scoreCarry, 0.7, 1e-6);
}

// The leader mark: the first scorer takes it at once and silently; an overtaker needs a lead held
// for 1.5 s and 6 s since the last change, and then the change is announced.
TEST(Leader, FirstScorerAndOvertakers) {
    struct Case {
        const char* name;
        int quietCallsBeforeOvertake;  // calls with the first leader alone in front
        int minCalls;                  // calls until the overtaker holds the mark
        int maxCalls;
    };
    const Case cases[] = {
        {"overtaken at once: waits for 6 s since the change", 0, 358, 362},
        {"overtaken after 10 s: waits for the 1.5 s hold", 600, 89, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(makeConfig(2u));
        const uint16_t a = w.addPlayer("a", 0);
        const uint16_t b = w.addPlayer("b", 0);
        w.takeEvents();
        w.findPlayer(a)->score = 10;
        w.updateLeader();
        EXPECT_EQ(w.leaderId, a);
        EXPECT_TRUE(w.takeEvents().empty());
        for (int i = 0; i < c.quietCallsBeforeOvertake; ++i) w.updateLeader();

        w.findPlayer(b)->score = 20;
        int calls = 0;
        while (w.leaderId != b && calls < 2000) {
            w.updateLeader();
            ++calls;
        }
        EXPECT_GE(calls, c.minCalls);
        EXPECT_LE(calls, c.maxCalls);
        const std::vector<GameEvent> events = w.takeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, static_cast<uint8_t>(EventType::LeadChanged));
        EXPECT_EQ(events[0].a, a);
        EXPECT_EQ(events[0].b, b);
    }
}

TEST(Leader, TiesKeepTheLeaderAndDepartedLeadersAreDropped) {
    World w(makeConfig(2u));
    const uint16_t a = w.addPlayer("a", 0);
    const uint16_t b = w.addPlayer("b", 0);
    w.findPlayer(b)->score = 5;
    w.updateLeader();
    ASSERT_EQ(w.leaderId, b);
    w.findPlayer(a)->score = 5;  // a tie: the earlier player does not take over
    for (int i = 0; i < 1000; ++i) w.updateLeader();
    EXPECT_EQ(w.leaderId, b);

    // The leader leaves: with no leader the mark passes at once, without an event.
    w.players.erase(w.players.begin() + 1);
    w.takeEvents();
    w.updateLeader();
    EXPECT_EQ(w.leaderId, a);
    EXPECT_TRUE(w.takeEvents().empty());
}

TEST(PlayerQueries, LivingCountAndRoles) {
    World w(makeConfig(2u));
    w.addPlayer("a", 0);
    w.addPlayer("b", 0);
    EXPECT_EQ(w.livingPlayerCount(), 2);
    EXPECT_FALSE(w.anyNonDpsRole());
    w.players[1].alive = 0;
    w.players[0].role = 2;
    EXPECT_EQ(w.livingPlayerCount(), 1);
    EXPECT_TRUE(w.anyNonDpsRole());
}
