/*
 * Checks the player movement step, the World input queue and the level rule that movement obeys.
 * Movement cases build an arena from the fixture and place a MoveState at a cell centre. They then
 * run steps of kDt seconds through TileMap::movePlayer with a chosen PlayerInput and LevelRule,
 * and compare position, drift and dash timers with speeds worked out by hand. The InputQueue
 * fixture drives a whole World with one player through pushInput and step, then reads the
 * PlayerState back. The last group calls levelRule and breachPull directly on hand-built maps and
 * hazard lists.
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
using world_fixture::makeInput;

namespace {

// One step at 60 steps a second; most expected distances are a speed times this, e.g. 255 × kDt ≈
// 4.25 units for a walk.
constexpr float kDt = 0.016666668f;

// Only the position is set; the dash tests rely on the remaining defaults letting a dash start on
// the first step.
MoveState standingAt(Vec2 p) {
    MoveState s;
    s.position = p;
    return s;
}

// Fixes the scale argument at 1.0 and passes a default DashTuning. The result is movePlayer's own,
// which these tests treat as "a dash started on this step".
bool stepMove(const TileMap& map, MoveState& s, const PlayerInput& in, const LevelRule& rule = LevelRule{},
              const ObstacleCircle* obstacles = nullptr, size_t count = 0) {
    return map.movePlayer(s, in, 1.0f, obstacles, count, rule, DashTuning{});
}

}  // namespace

// One step from a standstill, by ground and button: walking is 255 units/s, 62 % of that on slow
// ground, and a dash is 830 units/s on either.
TEST(MovePlayer, SpeedByGroundAndDash) {
    struct Case {
        const char* name;
        bool slowGround;
        uint8_t buttons;
        float expectedDx;
    };
    const Case cases[] = {
        {"walk on floor", false, 0, 255.0f * kDt},
        {"walk on slow ground", true, 0, 255.0f * 0.62f * kDt},
        {"dash on floor", false, kButtonDash, 830.0f * kDt},
        {"dash on slow ground", true, kButtonDash, 830.0f * kDt},
    };
    // Each case builds a fresh map, so a slow tile from one case never carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileMap map = makeArena(20, 20);
        // Only the start cell is slowed; with 40-unit cells even a 13.8-unit dash from the centre
        // at x = 220 stays inside it.
        if (c.slowGround) map.tiles[static_cast<size_t>(map.cellIndex(5, 5))] = TileSlow;
        MoveState s = standingAt(cellCentre(5, 5));
        const float x0 = s.position.x;
        // A stick x of 127 is full right deflection, e.g. 255 × 0.62 × kDt ≈ 2.63 units on slow
        // ground.
        const bool dashed = stepMove(map, s, makeInput(127, 0, c.buttons));
        EXPECT_EQ(dashed, c.buttons != 0);
        EXPECT_NEAR(s.position.x - x0, c.expectedDx, 1e-3f);
        EXPECT_NEAR(s.position.y, cellCentre(5, 5).y, 1e-4f);
    }
}

// Full deflection on both axes must be scaled back so the diagonal covers the same 4.25 units as a
// straight walk.
TEST(MovePlayer, DiagonalStickIsCappedAtFullSpeed) {
    const TileMap map = makeArena(20, 20);
    MoveState s = standingAt(cellCentre(8, 8));
    const Vec2 start = s.position;
    stepMove(map, s, makeInput(127, 127));
    const float dx = s.position.x - start.x;
    const float dy = s.position.y - start.y;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 255.0f * kDt, 1e-3f);
}

// Holding the dash button starts one dash of 0.17 s; another needs a release and a press after
// the recharge.
TEST(MovePlayer, DashNeedsReleaseAndRecharge) {
    const TileMap map = makeArena(60, 20);
    MoveState s = standingAt(cellCentre(3, 10));
    const PlayerInput hold = makeInput(127, 0, kButtonDash);
    const PlayerInput release = makeInput(127, 0, 0);

    // The first held step starts the dash and already spends one step of it, so 0.17 − kDt
    // remains, and the recharge begins at 0.85.
    ASSERT_TRUE(stepMove(map, s, hold));
    EXPECT_FLOAT_EQ(s.dashTime, 0.17f - kDt);
    EXPECT_FLOAT_EQ(s.dashCooldown, 0.85f);

    int dashSteps = 1;
    for (int i = 0; i < 40; ++i) {
        // Sampled before the step: a step that begins with dash time left still moves as a dash.
        const bool wasDashing = s.dashTime > 0.0f;
        // The button is never released here, so no second dash may start however long it is held.
        EXPECT_FALSE(stepMove(map, s, hold)) << "step " << i;
        if (wasDashing) ++dashSteps;
    }
    // 0.17 s of steps of 1/60 s: the dash moves in 11 steps.
    EXPECT_EQ(dashSteps, 11);
    // Exact compare: dashTime must be clamped at zero, not left slightly negative.
    EXPECT_EQ(s.dashTime, 0.0f);

    // Released and pressed again while the recharge still runs: nothing.
    stepMove(map, s, release);
    // 42 steps (0.7 s) have passed since the dash, so 0.15 s of recharge remain.
    EXPECT_GT(s.dashCooldown, 0.0f);
    EXPECT_FALSE(stepMove(map, s, hold));

    // After the recharge.
    for (int i = 0; i < 60; ++i) stepMove(map, s, release);
    EXPECT_EQ(s.dashCooldown, 0.0f);
    // The release on the previous step followed by this press counts as a fresh press.
    EXPECT_TRUE(stepMove(map, s, hold));
}

TEST(MovePlayer, DashWithoutStickFollowsAim) {
    const TileMap map = makeArena(20, 20);
    MoveState s = standingAt(cellCentre(10, 5));
    // The stick is at rest, so the dash takes the aim direction; y grows downward, giving (0, 1).
    ASSERT_TRUE(stepMove(map, s, makeInput(0, 0, kButtonDash, 16384)));  // a quarter turn: down
    EXPECT_NEAR(s.dashDirection.x, 0.0f, 1e-3f);
    EXPECT_NEAR(s.dashDirection.y, 1.0f, 1e-5f);
    // Full dash speed along y: 830 × kDt ≈ 13.83 units.
    EXPECT_NEAR(s.position.y - cellCentre(10, 5).y, 830.0f * kDt, 1e-3f);
}

TEST(MovePlayer, LongDashTuningSetsReachAndRecharge) {
    const TileMap map = makeArena(20, 20);
    MoveState s = standingAt(cellCentre(5, 5));
    // Reach 1.5 scales the dash speed, 830 × 1.5 × kDt ≈ 20.75 units; recharge 0.6 replaces the
    // default 0.85.
    const DashTuning tuning{1.5f, 0.6f};
    ASSERT_TRUE(map.movePlayer(s, makeInput(127, 0, kButtonDash), 1.0f, nullptr, 0, LevelRule{}, tuning));
    EXPECT_NEAR(s.position.x - cellCentre(5, 5).x, 830.0f * 1.5f * kDt, 1e-3f);
    EXPECT_FLOAT_EQ(s.dashCooldown, 0.6f);

    // A default PowerupLevel gives the neutral tuning that DashTuning{} also uses in the other
    // tests.
    EXPECT_FLOAT_EQ(dashTuning(PowerupLevel{}).reach, 1.0f);
    EXPECT_FLOAT_EQ(dashTuning(PowerupLevel{}).recharge, 0.85f);
    const DashTuning strong = dashTuning(PowerupLevel{2, 10});  // strength 5.17: reach at its cap
    EXPECT_FLOAT_EQ(strong.reach, 1.6f);
    // Reach stops at its cap while the recharge keeps falling linearly: 0.85 − 0.06 × 5.17 ≈ 0.54
    // s.
    EXPECT_NEAR(strong.recharge, 0.85f - 0.06f * 5.17f, 1e-5f);
}

TEST(MovePlayer, WallsStopWalkersAndDashers) {
    const TileMap map = makeArena(10, 10);
    // Runs once walking and once with the dash button.
    for (uint8_t buttons : {uint8_t{0}, kButtonDash}) {
        MoveState s = standingAt(cellCentre(5, 5));
        // The button is held on even steps and released on odd ones, so a new dash can start
        // whenever the recharge allows. 120 steps cover far more than the 140 units from x = 220
        // to the wall.
        for (int i = 0; i < 120; ++i) stepMove(map, s, makeInput(127, 0, (i % 2) ? 0 : buttons));
        // The wall ring starts at column 9 (x = 360); the player's radius is 13.
        EXPECT_LE(s.position.x, 360.0f - 13.0f + 0.01f);
        EXPECT_GT(s.position.x, 360.0f - 13.0f - 1.0f);
    }
}

TEST(MovePlayer, DriftSlidesOnAfterReleaseAndStopsAtWalls) {
    // The east wall ring starts at x = 680: far enough to build up speed, near enough to reach.
    const TileMap map = makeArena(18, 10);
    // Only drift is set; pull stays zero, so nothing but the stick acts on the player.
    LevelRule ice;
    ice.drift = 1;
    MoveState s = standingAt(cellCentre(3, 5));
    // Two seconds of full right stick from x = 140, enough for the drift to settle.
    for (int i = 0; i < 120; ++i) stepMove(map, s, makeInput(127, 0), ice);
    // Steering pulls the drift toward 92 % of the walking speed.
    EXPECT_NEAR(s.drift.x, 255.0f * 0.92f, 1.0f);

    const float before = s.drift.x;
    const float x0 = s.position.x;
    stepMove(map, s, makeInput(0, 0), ice);
    // With the stick released, drift decays by 2.2 per second, about 3.7 % per step, while the
    // player keeps moving forward.
    EXPECT_NEAR(s.drift.x, before * (1.0f - 2.2f * kDt), 1e-3f);
    EXPECT_GT(s.position.x, x0);

    // Released, it slides on until the east wall stops that axis dead.
    for (int i = 0; i < 2000 && s.drift.x != 0.0f; ++i) stepMove(map, s, makeInput(0, 0), ice);
    EXPECT_EQ(s.drift.x, 0.0f);
    EXPECT_GT(s.position.x, 680.0f - 13.0f - 1.0f);

    // Without the drift rule the carried velocity is dropped at once.
    stepMove(map, s, makeInput(-127, 0));
    EXPECT_EQ(s.drift.x, 0.0f);
    EXPECT_EQ(s.drift.y, 0.0f);
}

TEST(MovePlayer, PullMovesAStandingPlayer) {
    const TileMap map = makeArena(20, 20);
    LevelRule breach;
    // 120 units/s for one step of kDt gives the 2.0 units checked below.
    breach.pull = Vec2{120.0f, 0.0f};
    MoveState s = standingAt(cellCentre(5, 5));
    stepMove(map, s, makeInput(0, 0), breach);
    EXPECT_NEAR(s.position.x - cellCentre(5, 5).x, 2.0f, 1e-3f);
}

TEST(MovePlayer, EnemyBodiesPushWalkersButNotDashers) {
    const TileMap map = makeArena(20, 20);
    const Vec2 start = cellCentre(8, 8);
    // 20 units to the right with radius 12 against the player's 13 gives the 5-unit overlap noted
    // below.
    const ObstacleCircle body{start.x + 20.0f, start.y, 12.0f};

    MoveState walker = standingAt(start);
    // The walker stands still, so its step movement is 0 and the push is limited to 1.5.
    stepMove(map, walker, makeInput(0, 0), LevelRule{}, &body, 1);
    // Overlap of 5 units, but a push is limited to the step's movement + 1.5.
    EXPECT_NEAR(walker.position.x, start.x - 1.5f, 1e-3f);

    MoveState dasher = standingAt(start);
    // Aim 0 points right, into the body, yet the dasher covers its full 13.83 units.
    stepMove(map, dasher, makeInput(0, 0, kButtonDash, 0), LevelRule{}, &body, 1);
    EXPECT_NEAR(dasher.position.x, start.x + 830.0f * kDt, 1e-3f);
}

// ---- The input queue of the World ------------------------------------------------------------

class InputQueue : public ::testing::Test {
protected:
    // Seed 7 keeps every run of these tests on the same world.
    World world{makeConfig(7u)};
    uint16_t id = 0;

    void SetUp() override { id = world.addPlayer("a", 0); }
    // Looks the player up on each call instead of holding a reference across steps.
    PlayerState& player() { return *world.findPlayer(id); }
    void queue(int n) {
        for (int i = 0; i < n; ++i) {
            PlayerInput in = makeInput(0, 0);
            // Sequences count up from 1 after each clear, so the inputs taken in a step carry 1,
            // then 2.
            in.sequence = static_cast<uint32_t>(player().inputs.size() + 1);
            world.pushInput(id, in);
        }
    }
};

TEST_F(InputQueue, KeepsTheNewest32) {
    // Forty pushes into a 32-entry queue: the oldest 8 are dropped, leaving 9 to 40.
    for (uint32_t seq = 1; seq <= 40; ++seq) {
        PlayerInput in;
        in.sequence = seq;
        world.pushInput(id, in);
    }
    ASSERT_EQ(player().inputs.size(), 32u);
    EXPECT_EQ(player().inputs.front().sequence, 9u);
    EXPECT_EQ(player().inputs.back().sequence, 40u);
    world.pushInput(999, PlayerInput{});  // unknown player: ignored
    EXPECT_EQ(player().inputs.size(), 32u);
}

// Inputs taken in one step by queue length and credit: two when four or more wait and the credit
// allows, else one; the credit grows by one a step up to 8.
TEST_F(InputQueue, ConsumptionFollowsQueueAndCredit) {
    struct Case {
        int queued;
        float credit;
        size_t taken;
        float creditAfter;
    };
    // The cases fit this order: the credit gains one and is capped at 8, then each input taken
    // costs one. For example 7.5 → 8 → 6 with two taken, and −0.5 → 0.5 is too little for even one
    // input.
    const Case cases[] = {
        {0, 2.0f, 0, 3.0f}, {1, 2.0f, 1, 2.0f}, {3, 8.0f, 1, 7.0f}, {4, 8.0f, 2, 6.0f},
        {10, 7.5f, 2, 6.0f}, {4, 0.5f, 1, 0.5f}, {4, -0.5f, 0, 0.5f}, {0, 8.0f, 0, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.queued << " queued, credit " << c.credit);
        player().inputs.clear();
        queue(c.queued);
        player().inputCredit = c.credit;
        // Any input taken resets idleSteps to 0; an empty step raises it from 5 to 6.
        player().idleSteps = 5;
        world.step();
        EXPECT_EQ(static_cast<size_t>(c.queued) - player().inputs.size(), c.taken);
        EXPECT_FLOAT_EQ(player().inputCredit, c.creditAfter);
        EXPECT_EQ(player().idleSteps, c.taken ? 0 : 6);
        if (c.taken) {
            EXPECT_EQ(player().lastSequence, static_cast<uint32_t>(c.taken));
        }
    }
}

TEST_F(InputQueue, BacklogDrainsAtTwoPerStepWhileCreditLasts) {
    // Ten idle steps reach the cap of 8 from the starting credit.
    for (int i = 0; i < 10; ++i) world.step();  // idle: the credit fills to 8
    EXPECT_FLOAT_EQ(player().inputCredit, 8.0f);
    queue(30);
    std::vector<size_t> taken;
    for (int i = 0; i < 10; ++i) {
        const size_t before = player().inputs.size();
        world.step();
        taken.push_back(before - player().inputs.size());
    }
    // From 8 each two-input step nets −1, so seven such steps bring the credit to 0. After that,
    // the gain of one pays for one input a step.
    EXPECT_EQ(taken, (std::vector<size_t>{2, 2, 2, 2, 2, 2, 2, 1, 1, 1}));
}

TEST_F(InputQueue, AimAndWeaponChoiceFollowTheInput) {
    struct Case {
        uint8_t role;
        uint8_t owned;
        uint8_t choice;
        uint8_t expected;
    };
    // owned is a bitmask indexed by weapon number; a refused choice leaves weapon at 0.
    const Case cases[] = {
        {0, 0b00000111, 2, 2},      // owned SMG
        {0, 0b00000011, 3, 0},      // Railgun not owned
        {0, 0b00010001, 4, 4},      // Rockets for DPS
        {1, 0b10000001, 7, 7},      // Bastion for a TANK
        {0, 0b10000001, 7, 0},      // Bastion by a DPS: ignored (it is even turned into Rockets)
        {2, 0b01000001, 6, 6},      // Remedy for a HEALER
        {0, 0b00000011, 255, 0},    // no choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << int(c.role) << " choice " << int(c.choice));
        player().role = c.role;
        player().weapons = c.owned;
        player().weapon = 0;
        player().ammo.fill(5);
        // The aim 32768 is twice the quarter turn used elsewhere and must come back as π.
        PlayerInput in = makeInput(0, 0, 0, 32768);
        in.choice = c.choice;
        world.pushInput(id, in);
        world.step();
        EXPECT_EQ(player().weapon, c.expected);
        EXPECT_NEAR(player().aim, 3.1415927f, 1e-4f);
    }
}

TEST_F(InputQueue, DashEventCarriesItsDirection) {
    // Drains events left from setup, so the search below sees only this step's events.
    world.takeEvents();
    // Stick straight down with no aim set; the event value is π/2, the angle of (0, 1).
    world.pushInput(id, makeInput(0, 127, kButtonDash));
    world.step();
    const std::vector<GameEvent> events = world.takeEvents();
    const auto dash = std::find_if(events.begin(), events.end(),
                                   [](const GameEvent& e) { return e.type == static_cast<uint8_t>(EventType::Dash); });
    ASSERT_NE(dash, events.end());
    EXPECT_NEAR(dash->value, 3.1415927f / 2.0f, 1e-5f);
    EXPECT_EQ(dash->b, id);
    EXPECT_EQ(dash->x, player().position.x);
}

TEST_F(InputQueue, DeadPlayerOnlyRemembersButtons) {
    // The long respawn time keeps the player dead through the step.
    player().alive = 0;
    player().respawnTime = 100.0f;
    const Vec2 before = player().position;
    PlayerInput in = makeInput(127, 0, kButtonDash | kButtonFire, 16384);
    in.sequence = 77;
    in.choice = 0;
    world.pushInput(id, in);
    world.step();
    // A dead player keeps the held buttons and acknowledges the sequence, but neither moves nor
    // turns its aim.
    EXPECT_EQ(player().prevButtons, kButtonDash | kButtonFire);
    EXPECT_EQ(player().position.x, before.x);
    EXPECT_EQ(player().aim, 0.0f);
    EXPECT_EQ(player().lastSequence, in.sequence);
}

// ---- The level rule that movement obeys -----------------------------------------------------

TEST(LevelRuleForMovement, DriftOnLevelEightPullOnlyFromAnOpenBreach) {
    struct Case {
        int32_t level;
        bool withBreach;
        uint8_t drift;
        bool pulled;
    };
    const Case cases[] = {
        {8, false, 1, false}, {18, false, 1, false}, {7, false, 0, false}, {10, false, 0, false},
        {10, true, 0, true},  {0, true, 0, true},    {9, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.withBreach ? " with breach" : ""));
        // The third argument sets the level, which alone decides drift in these cases.
        const TileMap map = makeArena(30, 30, c.level);
        std::vector<Hazard> hazards;
        if (c.withBreach) {
            Hazard breach;
            // This kind in phase 1 is the open breach; the next test shows phase 0 and done
            // hazards give no pull.
            breach.kind = 4;
            breach.phase = 1;
            breach.room = 0;
            breach.position = cellCentre(20, 15);
            hazards.push_back(breach);
        }
        // The player at column 10 and the breach at column 20 lie 400 units apart on one row, so
        // the pull has no y part.
        const LevelRule rule = levelRule(map, hazards, cellCentre(10, 15));
        EXPECT_EQ(rule.drift, c.drift);
        if (c.pulled) {
            // 400 units from the breach: 205 - 400 / 640 x 145 units per second toward it.
            EXPECT_NEAR(rule.pull.x, 205.0f - 400.0f / 640.0f * 145.0f, 1e-3f);
            EXPECT_NEAR(rule.pull.y, 0.0f, 1e-5f);
        } else {
            EXPECT_EQ(rule.pull.x, 0.0f);
            EXPECT_EQ(rule.pull.y, 0.0f);
        }
    }
}

TEST(LevelRuleForMovement, BreachPullStaysInItsRoomAndNearbyCorridors) {
    TileMap map = makeArena(40, 30, 10);
    // Split the arena: columns 21 and up become a second room.
    Room east = map.rooms[0];
    east.x = 21;
    east.w = 18;
    map.rooms[0].w = 20;
    map.rooms.push_back(east);
    for (int32_t r = 1; r < 29; ++r) {
        for (int32_t c = 21; c < 39; ++c) map.roomGrid[static_cast<size_t>(map.cellIndex(c, r))] = 1;
    }
    map.roomGrid[static_cast<size_t>(map.cellIndex(5, 5))] = kNoRoom;  // a corridor cell
    Hazard breach;
    breach.kind = 4;
    breach.phase = 1;
    breach.room = 0;
    breach.position = cellCentre(15, 15);
    const std::vector<Hazard> hazards{breach};

    EXPECT_GT(breachPull(map, hazards, cellCentre(10, 15)).x, 0.0f);       // same room
    EXPECT_EQ(breachPull(map, hazards, cellCentre(22, 15)).x, 0.0f);       // another room
    EXPECT_EQ(breachPull(map, hazards, cellCentre(5, 5)).x, 0.0f);         // corridor, 400 away
    map.roomGrid[static_cast<size_t>(map.cellIndex(12, 14))] = kNoRoom;
    // A corridor cell close to the breach is still pulled, unlike the far one above.
    EXPECT_GT(breachPull(map, hazards, cellCentre(12, 14)).x, 0.0f);       // corridor, 126 away

    Hazard warning = breach;
    warning.phase = 0;
    // Phase 0 is treated as a warning and gives no pull.
    EXPECT_EQ(breachPull(map, {warning}, cellCentre(10, 15)).x, 0.0f);
    Hazard finished = breach;
    finished.done = 1;
    // A done hazard no longer pulls, even in the same room.
    EXPECT_EQ(breachPull(map, {finished}, cellCentre(10, 15)).x, 0.0f);
}
