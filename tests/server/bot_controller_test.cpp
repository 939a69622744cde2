// The companion bot's controller on hand-made views: where it stands, whom it fights and when it
// switches, how it fires and picks its weapon, its dodges, its class ability, fleeing strikes,
// getting unstuck, and what death and a new level reset.
#include "server/bot_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/content.h"
#include "session/protocol.h"
#include "support/map_sketch.h"

using namespace vxm;

namespace {

constexpr uint16_t kSelf = 5;
constexpr uint16_t kLeader = 2;

// A 40 x 30 hall of floor inside a wall ring, one room.
TileMap hall() {
    std::vector<std::string> rows(30, "#" + std::string(38, '.') + "#");
    rows.front() = rows.back() = std::string(40, '#');
    TileMap map = testing_support::sketchMap(rows, 1);
    testing_support::addSketchRoom(map, 1, 1, 38, 28, RoomStart);
    return map;
}

void wall(TileMap& map, int32_t col, int32_t row) { map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = TileWall; }

PlayerView viewAt(Vec2 position, uint8_t role = 0) {
    PlayerView v;
    v.levelsStarted = 1;
    v.playerId = kSelf;
    v.own.alive = 1;
    v.own.role = role;
    v.own.movement.position = position;
    v.own.health = v.own.maxHealth = 100.0f;
    v.own.shield = v.own.maxShield = 50.0f;
    v.own.energy = 100.0f;
    ViewPlayer self;
    self.id = kSelf;
    self.position = position;
    self.flags = kPlayerAlive;
    self.health = self.shield = 255;
    self.role = role;
    v.players.push_back(self);
    return v;
}

ViewEnemy enemyAt(uint16_t id, uint8_t kind, Vec2 position) {
    ViewEnemy e;
    e.id = id;
    e.kind = kind;
    e.position = position;
    e.flags = kEnemyAwake;
    return e;
}

float distance(Vec2 a, Vec2 b) { return std::sqrt(squaredDistance(a, b)); }

float wrap(float a) {
    float r = std::fmod(a + kPi, kTwoPi);
    if (r < 0.0f) r += kTwoPi;
    return r - kPi;
}

// A brain with a given side preference, everything else as seed 1 draws it.
BotBrain brainWithSide(float sideBias) {
    BotBrain b(1);
    b.sideBias = sideBias;
    return b;
}

TEST(BotController, PersonalityStaysInItsRanges) {
    for (uint32_t seed = 0; seed < 300; ++seed) {
        const BotBrain b(companionBotSeed(seed, static_cast<int32_t>(seed % 15)));
        EXPECT_TRUE(b.reaction >= 0.17f && b.reaction < 0.34f);
        EXPECT_TRUE(b.turnRate >= 5.5f && b.turnRate < 9.0f);
        EXPECT_TRUE(b.aimJitter >= 0.018f && b.aimJitter < 0.040f);
        EXPECT_TRUE(std::fabs(b.sideBias) >= 0.4f && std::fabs(b.sideBias) < 1.0f);
        EXPECT_TRUE(b.strafeSide == 1.0f || b.strafeSide == -1.0f);
        EXPECT_TRUE(b.arriveSlack >= 16.0f && b.arriveSlack < 34.0f);
        EXPECT_TRUE(b.leadFactor >= 0.55f && b.leadFactor < 1.0f);
    }
    // One run seed and index give one personality; the next index another.
    const BotBrain a(companionBotSeed(4242, 1));
    const BotBrain again(companionBotSeed(4242, 1));
    const BotBrain other(companionBotSeed(4242, 2));
    EXPECT_EQ(a.reaction, again.reaction);
    EXPECT_EQ(a.sideBias, again.sideBias);
    EXPECT_EQ(a.rng.state, again.rng.state);
    EXPECT_NE(a.reaction, other.reaction);
}

TEST(BotController, FormationSlots) {
    const TileMap map = hall();
    const Vec2 anchor = cellCentre(20, 15);
    // Three tanks: one arc 115 ahead (facing +x), neighbours at least 52 apart.
    BotBrain tank = brainWithSide(0.5f);
    std::vector<Vec2> tanks;
    for (int32_t i = 0; i < 3; ++i) tanks.push_back(formationSlot(tank, map, 1, anchor, i, 3, i));
    for (size_t i = 0; i < tanks.size(); ++i) {
        EXPECT_NEAR(distance(tanks[i], anchor), 115.0f, 0.01f);
        EXPECT_GT(tanks[i].x, anchor.x);
        if (i > 0) {
            EXPECT_GE(distance(tanks[i], tanks[i - 1]), 52.0f);
        }
    }
    // A healer stands behind.
    const Vec2 healer = formationSlot(tank, map, 2, anchor, 0, 1, 0);
    EXPECT_NEAR(distance(healer, anchor), 125.0f, 0.01f);
    EXPECT_LT(healer.x, anchor.x - 100.0f);
    // A lone DPS takes the flank of its side preference (y grows downwards); two take both.
    EXPECT_GT(formationSlot(brainWithSide(0.6f), map, 0, anchor, 0, 1, 0).y, anchor.y + 60.0f);
    EXPECT_LT(formationSlot(brainWithSide(-0.6f), map, 0, anchor, 0, 1, 0).y, anchor.y - 60.0f);
    const BotBrain dps = brainWithSide(0.6f);
    EXPECT_GT(formationSlot(dps, map, 0, anchor, 0, 2, 0).y, anchor.y + 60.0f);
    EXPECT_LT(formationSlot(dps, map, 0, anchor, 1, 2, 1).y, anchor.y - 60.0f);

    // A slot in a wall gives way to a nearer point the anchor can walk to.
    TileMap walled = map;
    const Vec2 ahead = tanks[1];
    wall(walled, floorCell(ahead.x), floorCell(ahead.y));
    const Vec2 fallback = formationSlot(tank, walled, 1, anchor, 1, 3, 1);
    EXPECT_FALSE(walled.circleBlocked(fallback, 13.0f));
    EXPECT_LT(distance(fallback, anchor), 115.0f * 0.76f);
}

TEST(BotController, ChoosesItsEnemyAndSwitchesOnlyAfterItsReaction) {
    TileMap map = hall();
    for (int32_t row = 1; row < 29; ++row) wall(map, 30, row);
    const Vec2 own = cellCentre(10, 15);
    PlayerView view = viewAt(own);
    view.enemies = {
        enemyAt(1, kScout, {own.x + 700.0f, own.y - 40.0f}),  // too far to score
        enemyAt(2, kScout, {cellCentre(31, 15).x, own.y}),    // behind the wall
        enemyAt(3, kScout, {own.x, own.y + 200.0f}),
        enemyAt(4, kHealer, {own.x, own.y - 300.0f}),  // farther, but a healer
    };
    BotBrain brain(7);
    int steps = 0;
    while (brain.currentEnemy == kNoEnemy && steps < 200) {
        companionInput(brain, view, map);
        ++steps;
    }
    EXPECT_EQ(brain.currentEnemy, 4);
    // It took (0.8 to 1.35) x its reaction time to commit.
    EXPECT_GE(static_cast<float>(steps - 1) * kStepSeconds, 0.8f * brain.reaction - kStepSeconds);
    EXPECT_LE(static_cast<float>(steps - 1) * kStepSeconds, 1.35f * brain.reaction + kStepSeconds);

    // The healer goes; the scout becomes best but is fought only after the delay again.
    view.enemies.pop_back();
    companionInput(brain, view, map);
    EXPECT_EQ(brain.currentEnemy, kNoEnemy);
    EXPECT_EQ(brain.candidateEnemy, 3);
}

TEST(BotController, FiresOnlyWhenAimedAndPicksItsWeaponBeforeADecision) {
    const TileMap map = hall();
    const Vec2 own = cellCentre(8, 15);
    const Vec2 bossAt{own.x + 500.0f, own.y + 150.0f};
    PlayerView view = viewAt(own);
    view.own.weapons = 1u | (1u << kWeaponRockets) | (1u << kWeaponPlasma);
    view.own.ammo[kWeaponRockets] = 8;
    view.own.ammo[kWeaponPlasma] = 60;
    view.enemies = {enemyAt(9, kBoss, bossAt)};
    BotBrain brain(3);
    int fired = 0;
    int choices = 0;
    for (int step = 0; step < 600; ++step) {
        const PlayerInput in = companionInput(brain, view, map);
        if (in.buttons & kButtonFire) {
            ++fired;
            const float toBoss = std::atan2(bossAt.y - own.y, bossAt.x - own.x);
            // Within the wider of the boss's angular half-size and 0.07 rad (plus a unit of aim).
            const float half = std::max(std::atan2(enemyInfo(kBoss).radius * 1.6f, distance(bossAt, own)), 0.07f);
            EXPECT_LT(std::fabs(wrap(decodeAngle16(in.aim) - toBoss)), half + 0.001f);
        }
        if (in.choice != 255) {
            ++choices;
            EXPECT_EQ(in.choice, kWeaponPlasma);
            EXPECT_EQ(brain.decisionCountdown, 1);
        }
        if (brain.burstPause > 0.0f && (in.buttons & kButtonFire)) {
            // The burst just ran out: a pause and the next burst's length were drawn.
            EXPECT_TRUE(brain.burstPause >= 0.08f && brain.burstPause < 0.32f);
            EXPECT_TRUE(brain.burstLeft >= 0.5f && brain.burstLeft < 1.7f);
        }
        EXPECT_EQ(in.buttons & kButtonAbility, 0);  // a DPS never uses its class ability
    }
    EXPECT_GT(fired, 100);
    EXPECT_GT(choices, 0);

    // With the Rifle alone it keeps the Rifle.
    view.own.weapons = 1;
    BotBrain rifle(3);
    for (int step = 0; step < 300; ++step) EXPECT_EQ(companionInput(rifle, view, map).choice, 255);
}

TEST(BotController, AHealerBeamsAHurtAllyOnceAimed) {
    const TileMap map = hall();
    const Vec2 own = cellCentre(10, 15);
    PlayerView view = viewAt(own, 2);
    ViewPlayer ally;
    ally.id = 8;
    ally.position = {own.x, own.y + 300.0f};
    ally.flags = kPlayerAlive;
    ally.health = 102;  // 40 %
    ally.shield = 255;
    view.players.push_back(ally);
    BotBrain brain(11);
    brain.aimAngle = 0.0f;
    brain.started = 1;
    int pressedAt = -1;
    for (int step = 0; step < 240 && pressedAt < 0; ++step) {
        const PlayerInput in = companionInput(brain, view, map);
        if (in.buttons & kButtonAbility) {
            pressedAt = step;
            EXPECT_LT(std::fabs(wrap(decodeAngle16(in.aim) - kPi / 2.0f)), 0.34f);
        }
    }
    ASSERT_GE(pressedAt, 0);
    EXPECT_GE(static_cast<float>(pressedAt + 1) * kStepSeconds, 0.9f * brain.reaction);

    // Nobody hurt and its own health above half: never.
    view.players[1].health = 250;
    BotBrain calm(11);
    for (int step = 0; step < 300; ++step) EXPECT_EQ(companionInput(calm, view, map).buttons & kButtonAbility, 0);
}

TEST(BotController, DodgesShotsAimedCloseEnough) {
    const TileMap map = hall();
    const Vec2 own = cellCentre(10, 15);
    int planned = 0;
    constexpr int kBrains = 400;
    for (int seed = 0; seed < kBrains; ++seed) {
        for (const float miss : {29.5f, 20.0f}) {
            PlayerView view = viewAt(own);
            ViewProjectile shot;
            shot.kind = kProjectileEnemyShot;
            shot.position = {own.x - 150.0f, own.y + miss};
            shot.velocity = {400.0f, 0.0f};
            view.projectiles.push_back(shot);
            BotBrain brain(static_cast<uint32_t>(seed));
            companionInput(brain, view, map);
            if (miss > 28.0f) {
                EXPECT_LT(brain.dodgeDelay, 0.0f);
                EXPECT_EQ(brain.dodgeCooldown, 0.0f);
                continue;
            }
            EXPECT_GT(brain.dodgeCooldown, 0.3f);
            if (brain.dodgeDelay >= 0.0f) {
                ++planned;
                EXPECT_GE(brain.dodgeDelay, 0.6f * brain.reaction - kStepSeconds);
                EXPECT_LT(brain.dodgeDelay, 1.1f * brain.reaction);
                EXPECT_NEAR(std::fabs(brain.dodgeDir.y), 1.0f, 1e-5f);  // straight across the shot
            }
        }
    }
    // Six times in ten.
    EXPECT_GT(planned, kBrains * 50 / 100);
    EXPECT_LT(planned, kBrains * 70 / 100);
}

TEST(BotController, FleesAStrikeItCanStillLeave) {
    const TileMap map = hall();
    const Vec2 own = cellCentre(15, 15);
    struct Case {
        float inside;  // how far inside radius + 16 the bot stands
        float fuse;
        bool flees;
    };
    const Case cases[] = {{60.0f, 0.2f, true}, {100.0f, 0.2f, false}, {100.0f, 0.5f, true}};
    for (const Case& c : cases) {
        PlayerView view = viewAt(own);
        ViewAreaStrike strike;
        strike.kind = kStrikeMeteor;
        strike.radius = 120.0f;
        strike.position = {own.x + (strike.radius + 16.0f - c.inside), own.y};
        strike.fuse = c.fuse;
        view.strikes.push_back(strike);
        BotBrain brain(5);
        companionInput(brain, view, map);
        BotBrain unaware(5);
        companionInput(unaware, viewAt(own), map);
        if (c.flees) {
            // Straight away from the strike's centre.
            EXPECT_LT(brain.moveDir.x, -0.99f) << c.inside << " " << c.fuse;
        } else {
            // Too deep inside to get out in time: it goes about its business.
            EXPECT_EQ(brain.moveDir.x, unaware.moveDir.x) << c.inside << " " << c.fuse;
            EXPECT_EQ(brain.moveDir.y, unaware.moveDir.y) << c.inside << " " << c.fuse;
        }
    }
}

// Two rooms split by a wall at column 20, joined through a gap at rows 14 and 15 (the corridor
// dug with room 1).
TileMap twoRooms() {
    TileMap map = testing_support::sketchMap(std::vector<std::string>(30, std::string(40, '.')), 1);
    for (int32_t i = 0; i < 40; ++i) {
        wall(map, i, 0);
        wall(map, i, 29);
    }
    for (int32_t row = 0; row < 30; ++row) {
        wall(map, 0, row);
        wall(map, 39, row);
        if (row != 14 && row != 15) wall(map, 20, row);
    }
    testing_support::addSketchRoom(map, 1, 1, 19, 28, RoomStart);
    const int32_t right = testing_support::addSketchRoom(map, 21, 1, 18, 28, RoomMain);
    map.rooms[static_cast<size_t>(right)].parent = 0;
    map.corridors.push_back(Corridor{20, 14, 1, 2});
    return map;
}

TEST(BotController, LeavesABurningRoomAndWaitsOutside) {
    const TileMap map = twoRooms();
    ViewSpill fire;
    fire.kind = 1;
    fire.room = 1;
    fire.duration = 10.0f;
    // In the burning room with its leader: out through the corridor, not to its slot by the leader.
    const auto firstMove = [&](Vec2 own, Vec2 leaderAt, bool burning) {
        PlayerView view = viewAt(own);
        if (burning) view.spills.push_back(fire);
        ViewPlayer leader;
        leader.id = kLeader;
        leader.position = leaderAt;
        leader.flags = kPlayerAlive;
        view.players.push_back(leader);
        BotBrain brain(9);
        brain.leaderId = kLeader;
        brain.leaderPos = leaderAt;
        brain.lastLeaderPos = leaderAt;
        companionInput(brain, view, map);
        return brain.moveDir;
    };
    const Vec2 inside = cellCentre(30, 5);
    const Vec2 leaderInside = cellCentre(32, 22);
    EXPECT_GT(firstMove(inside, leaderInside, false).x, -0.3f);
    const Vec2 out = firstMove(inside, leaderInside, true);
    const Vec2 toGap = normalizeVec2(Vec2{20.5f * 40.0f - inside.x, 15.0f * 40.0f - inside.y});
    EXPECT_GT(out.x * toGap.x + out.y * toGap.y, 0.99f);

    // Outside, with its slot inside the burning room: it waits where it is.
    const Vec2 outside = cellCentre(12, 14);
    const Vec2 leaderBeyond = cellCentre(25, 14);
    EXPECT_GT(firstMove(outside, leaderBeyond, false).x, 0.5f);
    const Vec2 waiting = firstMove(outside, leaderBeyond, true);
    EXPECT_EQ(waiting.x, 0.0f);
    EXPECT_EQ(waiting.y, 0.0f);
}

TEST(BotController, TurnsOffWhenItCannotMove) {
    const TileMap map = hall();
    const Vec2 own = cellCentre(5, 15);
    PlayerView view = viewAt(own);
    BotBrain brain(21);
    brain.leaderId = kLeader;
    brain.leaderPos = cellCentre(30, 15);
    ViewPlayer leader;
    leader.id = kLeader;
    leader.position = brain.leaderPos;
    leader.flags = kPlayerAlive;
    view.players.push_back(leader);
    // The view never moves: the bot pushes without getting anywhere.
    int unstuckAt = -1;
    PlayerInput at{};
    for (int step = 0; step < 120 && unstuckAt < 0; ++step) {
        at = companionInput(brain, view, map);
        if (brain.unstickSteps > 0) unstuckAt = step;
    }
    ASSERT_GE(unstuckAt, 49);
    EXPECT_LE(unstuckAt, 50 + 11);  // 50 steps of trying, after the first decision
    EXPECT_TRUE(brain.unstickSteps >= 14 && brain.unstickSteps <= 28);
    EXPECT_NE(at.buttons & kButtonDash, 0);
    // Mostly sideways to the way it wanted (0.3 forward to 1 across).
    const Vec2 wanted = normalizeVec2(brain.moveDir);
    EXPECT_NEAR(brain.unstickDir.x * wanted.x + brain.unstickDir.y * wanted.y, 0.28735f, 0.001f);
    EXPECT_NEAR(std::fabs(brain.unstickDir.x * -wanted.y + brain.unstickDir.y * wanted.x), 0.95783f, 0.001f);
}

TEST(BotController, DeathAndANewLevelReset) {
    const TileMap map = hall();
    PlayerView view = viewAt(cellCentre(10, 15));
    view.enemies = {enemyAt(3, kScout, {cellCentre(10, 15).x + 150.0f, cellCentre(10, 15).y})};
    BotBrain brain(2);
    for (int i = 0; i < 60; ++i) companionInput(brain, view, map);
    ASSERT_EQ(brain.currentEnemy, 3);
    const uint64_t rngBefore = brain.rng.state;

    view.own.alive = 0;
    const PlayerInput dead = companionInput(brain, view, map);
    EXPECT_EQ(dead.moveX, 0);
    EXPECT_EQ(dead.buttons, 0);
    EXPECT_EQ(dead.choice, 255);
    EXPECT_EQ(brain.currentEnemy, kNoEnemy);
    EXPECT_EQ(brain.abilityDelay, -1.0f);
    EXPECT_EQ(brain.rng.state, rngBefore);  // nothing drawn

    view.own.alive = 1;
    view.levelsStarted = 2;
    brain.smoothMove = {1.0f, 0.0f};
    companionInput(brain, view, map);
    EXPECT_EQ(brain.lastLevelCounter, 2u);
    EXPECT_LT(brain.smoothMove.x, 0.5f);  // the movement started again from rest
}

}  // namespace
