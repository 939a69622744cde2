// The bot autopilot: what it does with one view (targets, distances, weapons, pickups, dodging,
// mines, crowd dash, class abilities), that it always gives the same input for the same view,
// and that it finds its way: out of a corridor maze, and to the boss room of generated levels.
#include "session/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/content.h"
#include "game/random.h"
#include "session/local_session.h"
#include "support/map_sketch.h"
#include "support/test_support.h"
#include "support/world_digest.h"

using namespace vxm;

namespace {

// A 36 x 31 hall with a wall ring: the start room on the left, the boss room on the right. The
// boss room's centre lies in row 15, so from P the field points straight to the right.
struct Hall {
    TileMap map;
    Hall() {
        std::vector<std::string> rows(31, "#" + std::string(34, '.') + "#");
        rows.front() = rows.back() = std::string(36, '#');
        map = testing_support::sketchMap(rows, 1);
        testing_support::addSketchRoom(map, 1, 1, 10, 29, RoomStart);
        map.lastRoom = testing_support::addSketchRoom(map, 26, 1, 9, 29, RoomLast);
    }
    void wall(int32_t col, int32_t row) { map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = TileWall; }
};

// Where the bot stands in most cases: a cell centre in the start room, on the boss room's row.
const Vec2 P = cellCentre(5, 15);

PlayerView viewAt(Vec2 position, uint8_t role = 0) {
    PlayerView v;
    v.levelsStarted = 1;
    v.playerId = 1;
    v.own.alive = 1;
    v.own.role = role;
    v.own.movement.position = position;
    v.own.health = v.own.maxHealth = 100.0f;
    v.own.shield = v.own.maxShield = 50.0f;
    v.own.energy = 100.0f;
    ViewPlayer self;
    self.id = 1;
    self.position = position;
    self.flags = kPlayerAlive;
    self.health = self.shield = 255;
    v.players.push_back(self);
    return v;
}

ViewEnemy enemyAt(uint16_t id, uint8_t kind, Vec2 position, uint8_t flags = kEnemyAwake) {
    ViewEnemy e;
    e.id = id;
    e.kind = kind;
    e.position = position;
    e.flags = flags;
    return e;
}

Vec2 moveOf(const PlayerInput& in) { return {static_cast<float>(in.moveX) / 127.0f, static_cast<float>(in.moveY) / 127.0f}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 unit(Vec2 from, Vec2 to) { return normalizeVec2({to.x - from.x, to.y - from.y}); }
uint16_t aimAt(Vec2 from, Vec2 to) { return encodeAngle16(std::atan2(to.y - from.y, to.x - from.x)); }

// A bot that has already seen this level once: its field is built and a first call's level
// change (which forgets every pickup choice) lies behind it.
BotState settledBot(const TileMap& map, Vec2 position) {
    BotState state;
    botInput(state, map, viewAt(position));
    return state;
}

}  // namespace

TEST(Autopilot, StandsStillWhenDeadOrWithNoBossRoom) {
    Hall hall;
    TileMap noRooms = hall.map;
    noRooms.rooms.clear();
    noRooms.lastRoom = -1;
    TileMap noLast = hall.map;
    noLast.lastRoom = -1;
    PlayerView dead = viewAt({200, 200});
    dead.own.alive = 0;
    PlayerView alive = viewAt({200, 200});
    alive.enemies.push_back(enemyAt(5, kScout, {300, 200}));

    struct Case {
        const char* name;
        const TileMap* map;
        const PlayerView* view;
    };
    for (const Case& c : {Case{"dead", &hall.map, &dead}, Case{"no rooms", &noRooms, &alive},
                          Case{"no last room", &noLast, &alive}}) {
        BotState state;
        const PlayerInput in = botInput(state, *c.map, *c.view);
        EXPECT_EQ(in.moveX, 0) << c.name;
        EXPECT_EQ(in.moveY, 0) << c.name;
        EXPECT_EQ(in.buttons, 0) << c.name;
        EXPECT_EQ(in.aim, 0) << c.name;
        EXPECT_EQ(in.choice, 255) << c.name;
        EXPECT_EQ(in.sequence, 0u) << c.name;
        EXPECT_EQ(in.aimDistance, 0) << c.name;
        EXPECT_EQ(in.beamTarget, 0) << c.name;
    }
}

TEST(Autopilot, FollowsTheFlowFieldToTheBossRoomAndKeepsItsFieldBetweenCalls) {
    Hall hall;
    const Vec2 p = P;
    BotState state;
    const PlayerInput in = botInput(state, hall.map, viewAt(p));
    EXPECT_EQ(in.moveX, 127);
    EXPECT_EQ(in.moveY, 0);
    EXPECT_EQ(in.aim, 0);
    EXPECT_EQ(in.buttons, 0);
    EXPECT_EQ(state.field.target, hall.map.cellIndex(30, 15));
    EXPECT_EQ(state.levelCounter, 1u);

    // The field is kept for 45 more uses, then rebuilt; a new level rebuilds at once.
    for (int i = 0; i < 45; ++i) botInput(state, hall.map, viewAt(p));
    EXPECT_EQ(state.rebuildCounter, 45);
    botInput(state, hall.map, viewAt(p));
    EXPECT_EQ(state.rebuildCounter, 0);
    botInput(state, hall.map, viewAt(p));
    EXPECT_EQ(state.rebuildCounter, 1);
    PlayerView next = viewAt(p);
    next.levelsStarted = 2;
    botInput(state, hall.map, next);
    EXPECT_EQ(state.rebuildCounter, 0);
    EXPECT_EQ(state.levelCounter, 2u);
}

TEST(Autopilot, StrafeSideFlipsOnTheFirstCallAndThenEvery40To71Calls) {
    Hall hall;
    BotState state;
    botInput(state, hall.map, viewAt({200, 200}));
    EXPECT_EQ(state.strafeSign, -1.0f);
    EXPECT_GE(state.strafeTimer, 40);
    EXPECT_LE(state.strafeTimer, 71);
    int flips = 0;
    float sign = state.strafeSign;
    for (int i = 0; i < 710; ++i) {
        botInput(state, hall.map, viewAt({200, 200}));
        flips += state.strafeSign != sign;
        sign = state.strafeSign;
    }
    EXPECT_GE(flips, 10);
    EXPECT_LE(flips, 18);
}

TEST(Autopilot, ChoosesTheEnemyItCanSeeAndPrefersHealers) {
    const Vec2 p = P;
    struct Case {
        const char* name;
        std::vector<ViewEnemy> enemies;
        int expected;  // index of the enemy it should shoot at, -1 none
        bool wall;     // a wall between the bot and the first enemy
    };
    const Case cases[] = {
        {"nearest in sight", {enemyAt(1, kScout, {p.x + 100, p.y}), enemyAt(2, kScout, {p.x, p.y + 180})}, 0, false},
        {"behind a wall", {enemyAt(1, kScout, {p.x + 100, p.y}), enemyAt(2, kScout, {p.x, p.y + 180})}, 1, true},
        {"materialising",
         {enemyAt(1, kScout, {p.x + 100, p.y}, kEnemyMaterialising), enemyAt(2, kScout, {p.x, p.y + 180})}, 1, false},
        // 500^2 x 0.1 is less than 200^2.
        {"healer farther", {enemyAt(1, kScout, {p.x, p.y + 200}), enemyAt(2, kHealer, {p.x + 500, p.y})}, 1, false},
        {"out of range", {enemyAt(1, kScout, {p.x + 561, p.y})}, -1, false},
    };
    for (const Case& c : cases) {
        Hall hall;
        if (c.wall) hall.wall(7, 15);
        PlayerView v = viewAt(p);
        v.enemies = c.enemies;
        BotState state;
        const PlayerInput in = botInput(state, hall.map, v);
        if (c.expected < 0) {
            EXPECT_EQ(in.buttons & kButtonFire, 0) << c.name;
            continue;
        }
        EXPECT_EQ(in.buttons & kButtonFire, kButtonFire) << c.name;
        EXPECT_EQ(in.aim, aimAt(p, c.enemies[static_cast<size_t>(c.expected)].position)) << c.name;
    }
}

TEST(Autopilot, BacksOffClosesInOrFollowsTheFieldByDistance) {
    const Vec2 p = cellCentre(10, 15);
    Hall hall;
    const Vec2 flow{1.0f, 0.0f};  // the field points straight right here
    struct Case {
        float distance;
        uint8_t kind;
    };
    for (const Case& c : {Case{150, kScout}, Case{280, kBoss}, Case{300, kScout}, Case{500, kScout}}) {
        PlayerView v = viewAt(p);
        const Vec2 at{p.x, p.y + c.distance};  // straight below
        v.enemies.push_back(enemyAt(1, c.kind, at));
        BotState state;
        const PlayerInput in = botInput(state, hall.map, v);
        const Vec2 m = moveOf(in);
        const Vec2 toEnemy = unit(p, at);
        EXPECT_EQ(in.buttons & kButtonFire, kButtonFire) << c.distance;
        EXPECT_EQ(in.aim, aimAt(p, at)) << c.distance;
        const float keepOff = c.kind == kBoss ? 300.0f : 190.0f;
        if (c.distance < keepOff) {
            EXPECT_LT(dot(m, toEnemy), -0.7f) << "backs off at " << c.distance;
        } else if (c.distance < 430.0f) {
            // Circling: mostly sideways, half a pull along the field.
            EXPECT_NEAR(dot(m, toEnemy), 0.0f, 0.02f) << c.distance;
            EXPECT_GT(dot(m, flow), 0.3f) << c.distance;
        } else {
            EXPECT_EQ(in.moveX, 127) << "follows the field at " << c.distance;
            EXPECT_EQ(in.moveY, 0) << c.distance;
        }
    }
}

TEST(Autopilot, PicksItsWeaponByTheEnemyKind) {
    const Vec2 p = P;
    Hall hall;
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t held;
        uint8_t owned;
        std::vector<std::pair<uint8_t, uint16_t>> ammo;
        uint8_t choice;
    };
    const uint8_t rifleShotgunRailPlasma = 1 | 2 | 8 | 32;
    const Case cases[] = {
        {"tank: best special with ammunition", kTank, 0, rifleShotgunRailPlasma, {{1, 5}, {3, 2}}, 3},
        {"elite: plasma beats railgun", kElite, 0, rifleShotgunRailPlasma, {{3, 2}, {5, 9}}, 5},
        {"boss: already held", kBoss, 3, rifleShotgunRailPlasma, {{3, 2}}, 255},
        {"tank: nothing loaded means the rifle", kTank, 3, rifleShotgunRailPlasma, {}, 0},
        {"scout: back to the rifle", kScout, 5, rifleShotgunRailPlasma, {{5, 9}}, 0},
        {"scout: rifle held", kScout, 0, rifleShotgunRailPlasma, {{5, 9}}, 255},
        {"ammunition of an unowned weapon counts for nothing", kTank, 1, 1 | 2, {{5, 9}}, 0},
    };
    for (const Case& c : cases) {
        PlayerView v = viewAt(p);
        v.own.weapon = c.held;
        v.own.weapons = c.owned;
        for (auto [row, n] : c.ammo) v.own.ammo[row] = n;
        v.enemies.push_back(enemyAt(1, c.kind, {p.x + 200, p.y}));
        BotState state;
        EXPECT_EQ(botInput(state, hall.map, v).choice, c.choice) << c.name;
    }
}

TEST(Autopilot, DetoursToPickupsItNeeds) {
    const Vec2 p = P;
    const Vec2 below{p.x, p.y + 180};  // off the way to the boss room
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t sub;
        uint8_t role;
        float health;
        uint8_t weapons;
        bool wanted;
    };
    const Case cases[] = {
        {"heal when hurt", kPickupHealthSmall, 0, 0, 50.0f, 1, true},
        {"no heal at full health", kPickupHealthLarge, 0, 0, 100.0f, 1, false},
        {"a weapon it lacks", kPickupWeapon, 3, 0, 100.0f, 1, true},
        {"a weapon it holds", kPickupWeapon, 3, 0, 100.0f, 1 | 8, false},
        {"remedy means the bastion to a tank", kPickupWeapon, 6, 1, 100.0f, 1, true},
        {"a tank holding the bastion", kPickupWeapon, 6, 1, 100.0f, 1 | 128, false},
        {"rockets mean the remedy to a healer", kPickupWeapon, 4, 2, 100.0f, 1 | 16, true},
        {"a buff", kPickupBuff, 2, 0, 100.0f, 1, true},
        {"a stat-up", kPickupStatUp, 7, 0, 100.0f, 1, true},
        {"ammunition", kPickupAmmo, 0, 0, 100.0f, 1, false},
        {"coins", kPickupCoins, 0, 0, 100.0f, 1, false},
    };
    for (const Case& c : cases) {
        Hall hall;
        PlayerView v = viewAt(p, c.role);
        v.own.health = c.health;
        v.own.weapons = c.weapons;
        v.pickups.push_back(ViewPickup{9, c.kind, c.sub, 0, below});
        BotState state = settledBot(hall.map, p);
        const PlayerInput in = botInput(state, hall.map, v);
        EXPECT_EQ(state.pickupTarget, c.wanted ? 9 : 0) << c.name;
        if (c.wanted) {
            EXPECT_EQ(in.moveX, 0) << c.name;
            EXPECT_EQ(in.moveY, 127) << c.name;
        } else {
            EXPECT_EQ(in.moveX, 127) << c.name;
        }
    }

    // Twelve of a stat-up are enough; one more than 420 units away is not worth the detour.
    Hall hall;
    PlayerView v = viewAt(p);
    v.own.statUps[2] = 12;
    v.pickups.push_back(ViewPickup{3, kPickupStatUp, 7, 0, below});
    v.pickups.push_back(ViewPickup{4, kPickupBuff, 0, 0, {p.x + 421.0f, p.y}});
    BotState state = settledBot(hall.map, p);
    botInput(state, hall.map, v);
    EXPECT_EQ(state.pickupTarget, 0);
}

TEST(Autopilot, GivesUpAPickupAfter900CallsUntilTheLevelChanges) {
    Hall hall;
    // A buff in a sealed cell: wanted, never reached.
    const int32_t col = 5, row = 22;
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            if (c != col || r != row) hall.wall(c, r);
        }
    }
    const Vec2 p = P;
    PlayerView v = viewAt(p);
    v.pickups.push_back(ViewPickup{7, kPickupBuff, 0, 0, cellCentre(col, row)});
    BotState state = settledBot(hall.map, p);
    for (int i = 0; i < 901; ++i) {
        botInput(state, hall.map, v);
        ASSERT_EQ(state.pickupTarget, 7) << "call " << i;
    }
    const PlayerInput in = botInput(state, hall.map, v);  // the 902nd: the chase count passes 900
    EXPECT_EQ(state.pickupTarget, 0);
    EXPECT_EQ(state.ignoredPickup, 7);
    EXPECT_EQ(in.moveX, 127);  // back on the way to the boss room
    botInput(state, hall.map, v);
    EXPECT_EQ(state.pickupTarget, 0);

    PlayerView nextLevel = v;
    nextLevel.levelsStarted = 2;
    botInput(state, hall.map, nextLevel);
    EXPECT_EQ(state.ignoredPickup, 0);
    botInput(state, hall.map, nextLevel);
    EXPECT_EQ(state.pickupTarget, 7);
}

TEST(Autopilot, DodgesShotsFlyingAtItWhileTheDashIsReady) {
    const Vec2 p = P;
    Hall hall;
    struct Case {
        const char* name;
        uint8_t kind;
        Vec2 from;
        Vec2 velocity;
        float dashCooldown;
        bool dash;
    };
    const Case cases[] = {
        {"enemy shot coming", kProjectileEnemyShot, {p.x + 100, p.y}, {-400, 0}, 0.0f, true},
        {"boss orb coming", kProjectileBossOrb, {p.x, p.y - 100}, {0, 300}, 0.0f, true},
        {"flying away", kProjectileEnemyShot, {p.x + 100, p.y}, {400, 0}, 0.0f, false},
        {"too far", kProjectileEnemyShot, {p.x + 121, p.y}, {-400, 0}, 0.0f, false},
        {"own side's shot", kWeaponRailgun, {p.x + 100, p.y}, {-400, 0}, 0.0f, false},
        {"dash recharging", kProjectileEnemyShot, {p.x + 100, p.y}, {-400, 0}, 0.3f, false},
    };
    for (const Case& c : cases) {
        PlayerView v = viewAt(p);
        v.own.movement.dashCooldown = c.dashCooldown;
        v.projectiles.push_back(ViewProjectile{1, c.kind, c.from, c.velocity});
        BotState state;
        const PlayerInput in = botInput(state, hall.map, v);
        EXPECT_EQ((in.buttons & kButtonDash) != 0, c.dash) << c.name;
        if (c.dash) {
            // Sideways to the shot's path.
            EXPECT_NEAR(dot(moveOf(in), normalizeVec2(c.velocity)), 0.0f, 0.01f) << c.name;
        }
    }
}

TEST(Autopilot, KeepsClearOfMinesAndShootsTheOnesAhead) {
    const Vec2 p = P;
    Hall hall;
    {
        // An armed mine just ahead pushes the bot back.
        PlayerView v = viewAt(p);
        v.mines.push_back(ViewMine{1, {p.x + 60, p.y}, 1});
        BotState state;
        EXPECT_LT(moveOf(botInput(state, hall.map, v)).x, 0.0f);
    }
    {
        // A quiet mine slightly off the path bends the bot away from its side.
        PlayerView v = viewAt(p);
        v.mines.push_back(ViewMine{1, {p.x + 70, p.y + 10}, 0});
        BotState state;
        const Vec2 m = moveOf(botInput(state, hall.map, v));
        EXPECT_GT(m.x, 0.0f);
        EXPECT_LT(m.y, -0.2f);
    }
    {
        // A quiet mine ahead on the way, in sight and nothing to fight: shoot it.
        PlayerView v = viewAt(p);
        const Vec2 mine{p.x + 250, p.y + 10};
        v.mines.push_back(ViewMine{1, mine, 0});
        BotState state;
        const PlayerInput in = botInput(state, hall.map, v);
        EXPECT_EQ(in.buttons & kButtonFire, kButtonFire);
        EXPECT_EQ(in.aim, aimAt(p, mine));
    }
    {
        // Not one behind the bot.
        PlayerView v = viewAt(p);
        v.mines.push_back(ViewMine{1, {p.x - 200, p.y}, 0});
        BotState state;
        EXPECT_EQ(botInput(state, hall.map, v).buttons & kButtonFire, 0);
    }
}

TEST(Autopilot, DashesOutOfACrowd) {
    const Vec2 p = P;
    Hall hall;
    struct Case {
        const char* name;
        std::vector<ViewEnemy> enemies;
        float dashCooldown;
        bool dash;
    };
    const float scoutReach = enemyInfo(kScout).radius + 21.0f;
    const Case cases[] = {
        {"two touching", {enemyAt(1, kScout, {p.x + scoutReach - 1, p.y}), enemyAt(2, kScout, {p.x, p.y + 20})}, 0.0f, true},
        {"one touching", {enemyAt(1, kScout, {p.x + 20, p.y}), enemyAt(2, kScout, {p.x + scoutReach + 1, p.y})}, 0.0f, false},
        {"materialising ones count", {enemyAt(1, kScout, {p.x + 20, p.y}, kEnemyMaterialising), enemyAt(2, kScout, {p.x, p.y + 20}, kEnemyMaterialising)}, 0.0f, true},
        {"dash recharging", {enemyAt(1, kScout, {p.x + 20, p.y}), enemyAt(2, kScout, {p.x, p.y + 20})}, 0.2f, false},
    };
    for (const Case& c : cases) {
        PlayerView v = viewAt(p);
        v.enemies = c.enemies;
        v.own.movement.dashCooldown = c.dashCooldown;
        BotState state;
        EXPECT_EQ((botInput(state, hall.map, v).buttons & kButtonDash) != 0, c.dash) << c.name;
    }
}

TEST(Autopilot, UsesTheClassAbilityWhenItHelps) {
    const Vec2 p = P;
    Hall hall;
    auto other = [](uint16_t id, Vec2 at, uint8_t health, uint8_t shield, bool alive = true) {
        ViewPlayer q;
        q.id = id;
        q.position = at;
        q.health = health;
        q.shield = shield;
        q.flags = alive ? kPlayerAlive : 0;
        return q;
    };
    struct Case {
        const char* name;
        uint8_t role;
        float shield;
        float health;
        float energy;
        std::vector<ViewPlayer> others;
        bool ability;
        int aimAtOther;  // index into others, -1: not aimed at anyone
    };
    const Case cases[] = {
        {"tank with a low shield", 1, 20.0f, 100.0f, 100.0f, {}, true, -1},
        {"tank with an ally's shield low nearby", 1, 50.0f, 100.0f, 100.0f, {other(2, {p.x + 100, p.y}, 255, 80)}, true, -1},
        {"tank: that ally too far", 1, 50.0f, 100.0f, 100.0f, {other(2, {p.x + 191, p.y}, 255, 80)}, false, -1},
        {"tank: that ally dead", 1, 50.0f, 100.0f, 100.0f, {other(2, {p.x + 100, p.y}, 0, 0, false)}, false, -1},
        {"tank without energy", 1, 20.0f, 100.0f, 24.0f, {}, false, -1},
        {"healer: the most hurt ally in reach",
         2, 50.0f, 100.0f, 100.0f,
         {other(2, {p.x + 100, p.y}, 160, 0), other(3, {p.x, p.y + 280}, 90, 0), other(4, {p.x, p.y - 280}, 90, 0)}, true, 1},
        {"healer: allies too far or well", 2, 50.0f, 100.0f, 100.0f,
         {other(2, {p.x + 481, p.y}, 20, 0), other(3, {p.x + 100, p.y}, 165, 0)}, false, -1},
        {"healer hurt herself", 2, 50.0f, 55.0f, 100.0f, {}, true, -1},
        {"dps never", 0, 0.0f, 10.0f, 100.0f, {other(2, {p.x + 100, p.y}, 10, 10)}, false, -1},
    };
    for (const Case& c : cases) {
        PlayerView v = viewAt(p, c.role);
        v.own.shield = c.shield;
        v.own.health = c.health;
        v.own.energy = c.energy;
        for (const ViewPlayer& q : c.others) v.players.push_back(q);
        BotState state;
        const PlayerInput in = botInput(state, hall.map, v);
        EXPECT_EQ((in.buttons & kButtonAbility) != 0, c.ability) << c.name;
        if (c.aimAtOther >= 0) {
            EXPECT_EQ(in.aim, aimAt(p, c.others[static_cast<size_t>(c.aimAtOther)].position)) << c.name;
        }
        EXPECT_EQ(in.beamTarget, 0) << c.name;
    }
    // A running ability, a recharge or a drain hold it back.
    for (int k = 0; k < 3; ++k) {
        PlayerView v = viewAt(p, 1);
        v.own.shield = 0.0f;
        (k == 0 ? v.own.abilityTime : k == 1 ? v.own.abilityRecharge : v.own.drained) = 0.5f;
        BotState state;
        EXPECT_EQ(botInput(state, hall.map, v).buttons & kButtonAbility, 0) << k;
    }
}

TEST(Autopilot, ControlsCarryTheInputThroughASession) {
    PlayerInput in;
    in.moveX = 127;
    in.moveY = -127;
    in.aim = 16384;
    in.buttons = kButtonFire | kButtonAbility;
    in.choice = 5;
    const ControlState c = botControls(in);
    EXPECT_NEAR(c.moveX, 0.70710677f, 1e-6f);
    EXPECT_NEAR(c.moveY, -0.70710677f, 1e-6f);
    EXPECT_NEAR(c.aim, kPi / 2.0f, 1e-4f);
    EXPECT_TRUE(c.fire);
    EXPECT_FALSE(c.dash);
    EXPECT_TRUE(c.ability);
    EXPECT_EQ(c.weapon, 5);
    in.choice = 255;
    EXPECT_EQ(botControls(in).weapon, -1);
    // And back: the session quantises the same input again.
    const ControlState again = botControls(in);
    const PlayerInput back = quantiseControls(again, again.fire, again.dash, again.ability, again.weapon);
    EXPECT_EQ(back.moveX, 90);  // the diagonal is scaled to unit length
    EXPECT_EQ(back.aim, in.aim);
    EXPECT_EQ(back.buttons, in.buttons);
    EXPECT_EQ(back.choice, 255);
}

namespace {

// A maze of one-cell corridors with dead ends between a start room (top left) and the boss
// room (bottom right).
TileMap corridorMaze() {
    TileMap map = testing_support::sketchMap({
        "#######################",
        "#.....#.......#.......#",
        "#.....#.#####.#.#####.#",
        "#.....#.#...#.#.#...#.#",
        "#.....#.#.#.#...#.#.#.#",
        "#.......#.#.#####.#.#.#",
        "#######.#.#.......#...#",
        "#.......#.#########.###",
        "#.#######.#.......#...#",
        "#.#.......#.#####.###.#",
        "#.#.#######.#...#.....#",
        "#...........#.#.#######",
        "#.###########.#.#.....#",
        "#.............#...~~..#",
        "#.#############.#.....#",
        "#...............#.....#",
        "#######################",
    }, 1);
    testing_support::addSketchRoom(map, 1, 1, 5, 4, RoomStart);
    map.lastRoom = testing_support::addSketchRoom(map, 17, 12, 5, 4, RoomLast);
    return map;
}

struct MazeRun {
    int steps = -1;  // steps until the boss room was entered, -1 never
    uint64_t digest = 0;
};

// The bot plays alone on the maze with the movement code of the World.
MazeRun runMaze(int maxSteps) {
    const TileMap map = corridorMaze();
    PlayerView v = viewAt(cellCentre(2, 2));
    BotState state;
    testing_support::Digest digest;
    MazeRun run;
    for (int step = 0; step < maxSteps; ++step) {
        v.tick = static_cast<uint32_t>(step);
        PlayerInput in = botInput(state, map, v);
        in.sequence = static_cast<uint32_t>(step + 1);
        testing_support::addToDigest(digest, in);
        map.movePlayer(v.own.movement, in, 1.0f, nullptr, 0, LevelRule{}, DashTuning{});
        v.players[0].position = v.own.movement.position;
        if (map.roomAt(v.own.movement.position) == map.lastRoom) {
            run.steps = step + 1;
            break;
        }
    }
    testing_support::addToDigest(digest, v.own.movement);
    run.digest = digest.value();
    return run;
}

}  // namespace

TEST(Autopilot, FindsItsWayOutOfACorridorMaze) {
    const MazeRun run = runMaze(4000);
    ASSERT_GT(run.steps, 0) << "the bot never reached the boss room";
    // No wandering into the dead ends: at most a third more steps than walking the shortest way
    // (cell to cell, at 255 units a second) to the room's door takes.
    const TileMap maze = corridorMaze();
    FlowField shortest;
    shortest.build(maze, maze.cellIndex(17, 13));
    const float cells = shortest.distances[static_cast<size_t>(maze.cellIndex(2, 2))];
    EXPECT_LT(static_cast<float>(run.steps), 1.34f * cells * 40.0f / (255.0f / 60.0f));
    // The same view, map and state give the same input: the whole run replays, on every build.
    EXPECT_EQ(runMaze(4000).digest, run.digest);
    EXPECT_EQ(run.digest, 0xc3a588457b80a66eull) << std::hex << run.digest;
    std::printf("maze: boss room after %d steps\n", run.steps);
}

// The autopilot as the only player of a headless single-player game reaches the boss room of
// level 1, whatever the run seed.
TEST(Autopilot, ReachesTheBossRoomOfLevelOneAlone) {
    for (uint32_t seed : {11u, 2026u, 90210u}) {
        WorldConfig config;
        config.runSeed = seed;
        LocalSession session(config, "Bot");
        BotState state;
        const int32_t last = session.map().lastRoom;
        ASSERT_GE(last, 0);
        int steps = 0;
        bool arrived = false;
        int deaths = 0;
        for (; steps < 60 * 240 && !arrived; ++steps) {
            const ControlState controls = botControls(botInput(state, session.map(), session.view()));
            session.update(kStepSeconds, controls);
            const PlayerState& p = *session.world().findPlayer(session.playerId());
            arrived = p.alive && session.map().roomAt(p.position) == last;
            deaths = p.deaths;
        }
        EXPECT_TRUE(arrived) << "seed " << seed << ": still on the way after " << steps << " steps";
        std::printf("seed %u: boss room after %d steps (%.1f s), %d deaths\n", seed, steps,
                    static_cast<double>(steps) / 60.0, deaths);
    }
}
