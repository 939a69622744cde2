// Building a player's view from the World: what is listed at any distance and what only near the
// viewer, the viewer's own block, the compact forms of the others, the closets and the boss bar.
#include "session/view_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/content.h"
#include "game/loot.h"
#include "game/powerups.h"
#include "session/view_codec.h"

using namespace vxm;

namespace {

// The viewer's fixed position; every offset and distance in these tests is measured from this
// point.
constexpr Vec2 kViewer{400.0f, 400.0f};

// A level-1 world with two players and every entity list emptied, the viewer (player 1) standing
// at a known point so that distances in the tests are exact.
class ViewWorld : public ::testing::Test {
protected:
    // Builds the same two-player world on every run, then empties every entity list so that each
    // view holds only what the test adds. The second player is parked 50000 units away along x.
    // That is far past the 1150-unit edge the radius test finds, which shows that players are
    // listed at any distance.
    void SetUp() override {
        WorldConfig config;
        config.runSeed = 0xC0FFEEu;
        world = std::make_unique<World>(config);
        viewerId = world->addPlayer("Viewer", 0);
        otherId = world->addPlayer("Other", 0);
        world->enemies.clear();
        world->projectiles.clear();
        world->pickups.clear();
        world->strikes.clear();
        world->spills.clear();
        world->mines.clear();
        world->hazards.clear();
        viewer().position = kViewer;
        other().position = {kViewer.x + 50000.0f, kViewer.y};
    }

    // Dereferences the lookup without a check, so these accessors are meant only for the two ids
    // added in SetUp.
    PlayerState& viewer() { return *world->findPlayer(viewerId); }
    PlayerState& other() { return *world->findPlayer(otherId); }
    // Views are built for the viewer; a test passes a smaller radius to narrow the
    // distance-limited lists.
    PlayerView build(float radius = kViewRadius) { return makePlayerView(*world, viewerId, radius); }

    // A plain enemy of kind 1 at full health, so its health byte comes out as 255 unless a test
    // changes it. The returned reference points into the world's vector. Use it before the next
    // enemy is added, because push_back may reallocate.
    Enemy& addEnemy(uint16_t id, Vec2 position) {
        Enemy e;
        e.id = id;
        e.kind = 1;
        e.position = position;
        e.health = 10.0f;
        e.maxHealth = 10.0f;
        world->enemies.push_back(e);
        return world->enemies.back();
    }
    // Kind 7 is what the boss-bar tests treat as a boss; kind 1 enemies never raise the bar. Awake
    // and room are the two inputs the bar's choice depends on.
    Enemy& addBoss(uint16_t id, Vec2 position, bool awake, int32_t room) {
        Enemy& e = addEnemy(id, position);
        e.kind = 7;
        e.awake = awake ? 1 : 0;
        e.room = room;
        // Variant is set to the id so the bar's variant shows which boss was chosen; the cast
        // keeps only the low byte, which is enough for the small ids used here.
        e.variant = static_cast<uint8_t>(id);
        return e;
    }

    std::unique_ptr<World> world;
    uint16_t viewerId = 0;
    uint16_t otherId = 0;
};

}  // namespace

// Each case traces one rule of fraction255: the ratio is scaled by 255 and rounded, capped at 255,
// never below 1 while something remains, and 0 for non-positive or NaN input.
TEST(ViewFraction, OneTwoFiftyFifthSteps) {
    struct Case {
        float value, maximum;
        int expected;
    };
    const Case cases[] = {
        {100.0f, 100.0f, 255}, {150.0f, 100.0f, 255},  // above the maximum is full
        {50.0f, 100.0f, 128},                          // 127.5 rounds away from zero
        {0.1f, 100.0f, 1},                             // anything left shows as at least 1
        {0.0f, 100.0f, 0},   {-5.0f, 100.0f, 0},
        {10.0f, 0.0f, 0},    {10.0f, -1.0f, 0},        // no maximum: nothing to show
        {NAN, 100.0f, 0},    {10.0f, NAN, 0},
    };
    for (const Case& c : cases) {
        // The streamed operands name the failing case, since this loop has no SCOPED_TRACE.
        EXPECT_EQ(fraction255(c.value, c.maximum), c.expected) << c.value << " of " << c.maximum;
    }
}

// Sets every header and own-block input to a distinct value, then checks that each one arrives in
// the view either unchanged or in its derived form.
TEST_F(ViewWorld, HeaderAndOwnBlockCopyTheWorldAndThePlayer) {
    world->levelState = 1;
    world->levelTimer = 7.5f;
    world->savePoint = 258;  // only the low byte travels
    world->leaderId = otherId;

    PlayerState& p = viewer();
    p.dashDirection = {0.6f, -0.8f};
    p.dashTime = 0.05f;
    p.dashCooldown = 0.5f;
    p.prevButtons = 3;
    p.drift = {1.5f, -2.5f};
    p.aim = 1.25f;
    p.health = 40.0f;
    p.shield = 5.0f;
    p.weapon = 2;
    p.weapons = 0x05;
    p.ammo[2] = 77;
    p.buffs[kBuffRegen] = 3.0f;
    p.statUps[kStatMaxHealth] = 2;
    p.score = 1234;
    p.kills = 9;
    p.deaths = 2;
    p.lastSequence = 4321;
    p.coins = -3;
    p.boughtOffers = 0x0102;
    p.gear[1] = GearItem{1, 2, 0, 5, 3, 0};
    p.bag = Bag{8, 2};
    Item ration;
    ration.kind = kItemSupplies;
    ration.supplyType = kSupplyRation;
    ration.supplyCount = 5;
    Item cell = ration;
    cell.supplyType = kSupplyCell;
    cell.supplyCount = 3;
    Item gear;
    gear.kind = kItemGear;
    gear.gear = GearItem{3, 1, 0, 2, 0, 0};
    // Two ration entries of 5 and one cell entry of 3. The view keeps every item code in order,
    // duplicates included, and also sums them into rations (10) and cells (3).
    p.items = {ration, gear, ration, cell};
    p.actionPowerups = {7, 255};
    p.powerups[4] = PowerupLevel{1, 3};
    p.offer[1] = PowerupChoice{8, 2, 4};
    // 300 queued offers, more than a byte holds; the view reports the count capped at 255.
    p.queuedOffers.assign(300, 1);

    const PlayerView v = build();
    EXPECT_EQ(v.tick, world->tick);
    // A fresh world started at level 1 reports one level started.
    EXPECT_EQ(v.levelsStarted, 1u);
    EXPECT_EQ(v.level, 1);
    EXPECT_EQ(v.levelState, 1);
    EXPECT_EQ(v.levelTimer, 7.5f);
    // 258 is 0x0102, so the low byte that travels is 2.
    EXPECT_EQ(v.savePoint, 2);
    EXPECT_EQ(v.playerId, viewerId);
    EXPECT_EQ(v.leader, otherId);
    // A freshly built view carries no events.
    EXPECT_TRUE(v.events.empty());

    const OwnPlayer& o = v.own;
    EXPECT_EQ(o.alive, 1);
    EXPECT_EQ(o.movement.position.x, kViewer.x);
    EXPECT_EQ(o.movement.dashDirection.y, -0.8f);
    EXPECT_EQ(o.movement.dashTime, 0.05f);
    EXPECT_EQ(o.movement.dashCooldown, 0.5f);
    EXPECT_EQ(o.movement.prevButtons, 3);
    EXPECT_EQ(o.movement.drift.y, -2.5f);
    EXPECT_EQ(o.aim, 1.25f);
    EXPECT_EQ(o.health, 40.0f);
    EXPECT_EQ(o.maxHealth, p.maxHealth());
    EXPECT_EQ(o.maxHealth, 140.0f);  // 100 for the role, 20 per MAX HEALTH UP
    EXPECT_EQ(o.shield, 5.0f);
    EXPECT_EQ(o.maxShield, 50.0f);
    EXPECT_EQ(o.weapon, 2);
    EXPECT_EQ(o.weapons, 0x05);
    EXPECT_EQ(o.ammo[2], 77);
    EXPECT_EQ(o.buffs[kBuffRegen], 3.0f);
    EXPECT_EQ(o.statUps[kStatMaxHealth], 2);
    EXPECT_EQ(o.score, 1234u);
    EXPECT_EQ(o.kills, 9);
    EXPECT_EQ(o.deaths, 2);
    EXPECT_EQ(o.lastSequence, 4321u);
    EXPECT_EQ(o.coins, -3);
    EXPECT_EQ(o.boughtOffers, 0x0102);
    // An empty gear slot encodes as 0, so a filled slot must give a nonzero code to be told apart
    // from it.
    EXPECT_EQ(o.gear[0], 0);
    EXPECT_EQ(o.gear[1], gearCode(p.gear[1]));
    EXPECT_NE(o.gear[1], 0);
    EXPECT_EQ(o.bagCode, bagCode(p.bag));
    const std::vector<uint16_t> codes = {ration.code(), gear.code(), ration.code(), cell.code()};
    EXPECT_EQ(o.items, codes);
    EXPECT_EQ(o.rations, 10);
    EXPECT_EQ(o.cells, 3);
    EXPECT_EQ(o.actionPowerups[0], 7);
    EXPECT_EQ(o.powerups[4], (PowerupLevel{1, 3}));
    EXPECT_EQ(o.offer[1].powerup, 8);
    EXPECT_EQ(o.offer[1].level, 4);
    // An offer slot left untouched shows powerup 255, the same empty value the default encoded
    // view carries.
    EXPECT_EQ(o.offer[2].powerup, 255);
    EXPECT_EQ(o.queuedOffers, 255);
}

// The speed factor is a product of grouped terms. EXPECT_EQ on floats holds only when the builder
// multiplies in the same grouping, so the expected values copy that grouping exactly.
TEST_F(ViewWorld, SpeedFactorFollowsItsGrouping) {
    PlayerState& p = viewer();
    // With the default role and no stat-ups, buffs, debuffs, gear or powerups, the factor is
    // exactly 1.
    EXPECT_EQ(build().own.speedFactor, 1.0f);

    p.role = static_cast<uint8_t>(Role::Healer);
    p.statUps[kStatSpeed] = 3;
    p.buffs[kBuffHaste] = 1.0f;
    p.debuffs[kDebuffSlowed] = 1.0f;
    p.gearStats.speed = 0.1f;
    p.powerups[2] = PowerupLevel{1, 4};  // SWIFTNESS
    // Inner group: 1 + 0.06 per SPEED UP (3 gives 1.18), times 1.3 while haste runs, times the
    // healer role's own factor.
    const float t = (1.0f + 0.06f * 3.0f) * 1.3f * roleInfo(2).speedFactor;
    // Gear speed is added to 1 and multiplies the inner group. Slowed multiplies by 0.72, and the
    // SWIFTNESS bonus is added to 1 to form the last factor.
    const float expected = ((1.0f + 0.1f) * t) * 0.72f * (1.0f + powerupBonus(2, powerupStrength(p.powerups[2])));
    EXPECT_EQ(build().own.speedFactor, expected);
    // A zero bonus would make the last factor 1 and leave the powerup term untested.
    EXPECT_GT(powerupBonus(2, powerupStrength(p.powerups[2])), 0.0f);

    // Timers at zero do not count as running.
    p.buffs[kBuffHaste] = 0.0f;
    p.debuffs[kDebuffSlowed] = 0.0f;
    // The same product with the haste and slowed factors replaced by 1; only the two timers
    // changed.
    const float plain = ((1.0f + 0.1f) * ((1.0f + 0.06f * 3.0f) * 1.0f * roleInfo(2).speedFactor)) * 1.0f *
                        (1.0f + powerupBonus(2, powerupStrength(p.powerups[2])));
    EXPECT_EQ(build().own.speedFactor, plain);
}

// Far-away spills, hazards and players must still be listed, while a finished hazard is dropped
// whatever its distance.
TEST_F(ViewWorld, PlayersSpillsAndHazardsAtAnyDistanceTheRestOnlyWithinTheRadius) {
    const float far = 50000.0f;
    Spill spill;
    spill.kind = 2;
    spill.room = 300;  // the low byte travels
    spill.origin = {far, far};
    spill.elapsed = 1.0f;
    spill.duration = 6.0f;
    world->spills.push_back(spill);
    Hazard running;
    running.id = 4;
    running.kind = 3;
    running.position = {far, far};
    running.timeLeft = 2.0f;
    Hazard finished = running;
    finished.id = 5;
    finished.done = 1;
    world->hazards = {running, finished};

    const PlayerView v = build();
    // Players appear in the order they were added, viewer first, and the other player is included
    // despite being 50000 away.
    ASSERT_EQ(v.players.size(), 2u);
    EXPECT_EQ(v.players[0].id, viewerId);
    EXPECT_EQ(v.players[1].id, otherId);
    EXPECT_EQ(v.players[1].position.x, kViewer.x + 50000.0f);
    ASSERT_EQ(v.spills.size(), 1u);
    EXPECT_EQ(v.spills[0].kind, 2);
    // 300 & 0xff is 44.
    EXPECT_EQ(v.spills[0].room, 300 & 0xff);
    EXPECT_EQ(v.spills[0].origin.x, far);
    EXPECT_EQ(v.spills[0].duration, 6.0f);
    // Only the running hazard (id 4) remains; the one marked done is left out.
    ASSERT_EQ(v.hazards.size(), 1u);
    EXPECT_EQ(v.hazards[0].id, 4);
    EXPECT_EQ(v.hazards[0].timeLeft, 2.0f);
}

TEST_F(ViewWorld, RadiusIsInclusiveAndFinishedEntitiesAreLeftOut) {
    // Each list gets one entry per case, placed at an offset from the viewer; `gone` marks the
    // entry dead, done, spent or exploded.
    struct Case {
        Vec2 offset;
        bool gone;
        bool listed;
    };
    const Case cases[] = {
        {{1150.0f, 0.0f}, false, true},      // exactly on the radius
        {{0.0f, -1150.0f}, false, true},
        {{1150.01f, 0.0f}, false, false},
        {{813.0f, 813.0f}, false, true},     // 1149.8 away on the diagonal
        {{814.0f, 814.0f}, false, false},    // 1151.2 away
        {{10.0f, 0.0f}, true, false},
    };
    // Each case uses the same id in all five lists, so one expected id list checks them all. Each
    // list keeps the world's order.
    uint16_t id = 1;
    std::vector<uint16_t> expected;
    for (const Case& c : cases) {
        const Vec2 at{kViewer.x + c.offset.x, kViewer.y + c.offset.y};
        // The returned reference is used at once, before the next enemy is pushed.
        addEnemy(id, at).dead = c.gone ? 1 : 0;
        Projectile pr;
        pr.id = id;
        pr.position = at;
        pr.done = c.gone ? 1 : 0;
        world->projectiles.push_back(pr);
        Pickup pk;
        pk.id = id;
        pk.position = at;
        pk.spent = c.gone ? 1 : 0;
        world->pickups.push_back(pk);
        AreaStrike st;
        st.id = id;
        st.position = at;
        st.done = c.gone ? 1 : 0;
        world->strikes.push_back(st);
        Mine m;
        m.id = id;
        m.position = at;
        m.exploded = c.gone ? 1 : 0;
        world->mines.push_back(m);
        if (c.listed) expected.push_back(id);
        ++id;
    }

    const PlayerView v = build();
    // A generic lambda that collects ids from any of the view's lists, whose element types differ
    // but all have an id.
    auto ids = [](const auto& list) {
        std::vector<uint16_t> out;
        for (const auto& e : list) out.push_back(e.id);
        return out;
    };
    EXPECT_EQ(ids(v.enemies), expected);
    EXPECT_EQ(ids(v.projectiles), expected);
    EXPECT_EQ(ids(v.pickups), expected);
    EXPECT_EQ(ids(v.strikes), expected);
    EXPECT_EQ(ids(v.mines), expected);

    // A smaller radius narrows every list alike.
    const PlayerView near = build(100.0f);
    // At radius 100 every live case is at least 1150 away and the one 10 away is gone, so the
    // distance-limited lists empty while both players stay.
    EXPECT_TRUE(near.enemies.empty());
    EXPECT_TRUE(near.mines.empty());
    EXPECT_EQ(near.players.size(), 2u);
}

// An id that matches no player still yields a view. It is centred on respawn point 0, and the own
// block keeps its defaults.
TEST_F(ViewWorld, UnknownViewerSeesAroundTheFirstRespawnPoint) {
    const Vec2 spawn = world->respawnPoint(0);
    addEnemy(1, {spawn.x + 100.0f, spawn.y});
    // Placed far enough off to fall outside the radius around that spawn point.
    addEnemy(2, {kViewer.x + 50000.0f, kViewer.y + 50000.0f});

    const PlayerView v = makePlayerView(*world, 999, kViewRadius);
    EXPECT_EQ(v.playerId, 999);
    EXPECT_EQ(v.own.alive, 0);
    // maxHealth 1 and speedFactor 1 are the same defaults the empty encoded view carries.
    EXPECT_EQ(v.own.maxHealth, 1.0f);
    EXPECT_EQ(v.own.speedFactor, 1.0f);
    EXPECT_TRUE(v.own.items.empty());
    EXPECT_EQ(v.players.size(), 2u);
    ASSERT_EQ(v.enemies.size(), 1u);
    EXPECT_EQ(v.enemies[0].id, 1);
}

// Each case starts the other player from a default state and checks its compact form: the flag
// bits, health as a 0..255 fraction, the beam target, and energy as a 0..255 fraction.
TEST_F(ViewWorld, OtherPlayersInCompactForm) {
    struct Case {
        const char* name;
        std::function<void(PlayerState&)> setup;
        uint16_t flags;
        int health;
        uint16_t beam;
        int energy;
    };
    const Case cases[] = {
        {"fresh", [](PlayerState&) {}, kPlayerAlive, 255, 0, 0},
        {"nearly dead", [](PlayerState& p) { p.health = 0.1f; }, kPlayerAlive, 1, 0, 0},
        {"dead", [](PlayerState& p) { p.alive = 0; p.health = 0.0f; p.drained = 1.0f; p.guard = 1.0f; p.rationTime = 1.0f; },
         0, 0, 0, 0},
        {"dashing, guarded after spawning",
         [](PlayerState& p) { p.dashTime = 0.1f; p.spawnGuard = 1.0f; }, kPlayerAlive | kPlayerDashing | kPlayerSpawnGuard,
         255, 0, 0},
        {"dead keeps dash and spawn bits",
         [](PlayerState& p) { p.alive = 0; p.dashTime = 0.1f; p.spawnGuard = 1.0f; p.lastInput.buttons = kButtonFire; },
         kPlayerDashing | kPlayerSpawnGuard, 255, 0, 0},
        {"firing", [](PlayerState& p) { p.lastInput.buttons = kButtonFire | kButtonDash; }, kPlayerAlive | kPlayerFiring,
         255, 0, 0},
        {"dps exhausted is not shown", [](PlayerState& p) { p.exhausted = 1; p.energy = 50.0f; }, kPlayerAlive, 255, 0, 0},
        {"tank exhausted, drained, guarded, eating",
         [](PlayerState& p) {
             // A tank (role 1) shows the exhausted bit, unlike the default role in the case above.
             // Drained, guard and ration bits appear only while alive, since the dead case has all
             // three timers set yet shows no flags.
             p.role = 1;
             p.health = p.maxHealth();
             p.exhausted = 1;
             p.energy = 0.0f;
             p.drained = 0.5f;
             p.guard = 0.5f;
             p.rationTime = 2.0f;
         },
         kPlayerAlive | kPlayerExhausted | kPlayerDrained | kPlayerGuard | kPlayerRation, 255, 0, 0},
        {"healer beaming",
         [](PlayerState& p) {
             // Half health gives 128, and energy 50 also gives 128 (127.5 rounded up); a running
             // ability sets the ability bit and lets beam target 7 through.
             p.role = 2;
             p.health = p.maxHealth() * 0.5f;
             p.energy = 50.0f;
             p.abilityTime = 1.0f;
             p.beamTarget = 7;
         },
         kPlayerAlive | kPlayerAbility, 128, 7, 128},
        {"healer with the beam off",
         [](PlayerState& p) {
             // With no ability time, the beam target shows as 0 even though one is stored, and
             // energy 0.1 still shows as 1.
             p.role = 2;
             p.health = p.maxHealth();
             p.energy = 0.1f;
             p.beamTarget = 7;
         },
         kPlayerAlive, 255, 0, 1},
        {"dead healer's beam is not shown",
         [](PlayerState& p) {
             // Dead, the beam is hidden despite the ability time. Energy reads 255 from the
             // default state, while the non-healer cases, including one with 50 energy, all show
             // 0.
             p.role = 2;
             p.alive = 0;
             p.health = 0.0f;
             p.abilityTime = 1.0f;
             p.beamTarget = 7;
         },
         0, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = other();
        const Vec2 at = p.position;
        // Reset to defaults on each round, keeping only id, colour and position, so no state from
        // an earlier case leaks into the next.
        p = PlayerState{};
        p.id = otherId;
        p.colour = 5;
        p.position = at;
        c.setup(p);
        // Index 1 is the other player, because players keep the order they were added.
        const ViewPlayer vp = build().players.at(1);
        EXPECT_EQ(vp.id, otherId);
        EXPECT_EQ(vp.flags, c.flags);
        EXPECT_EQ(vp.health, c.health);
        EXPECT_EQ(vp.beamTarget, c.beam);
        EXPECT_EQ(vp.energy, c.energy);
        EXPECT_EQ(vp.colour, 5);
        EXPECT_EQ(vp.role, p.role);
    }

    // Fields the cases do not vary: shield 25 shows as 128, the running buffs become one mask
    // (Fury and Reach give 0x21), and gear, bag, weapon and aim are copied.
    PlayerState& p = other();
    p = PlayerState{};
    p.id = otherId;
    p.shield = 25.0f;
    p.buffs[kBuffFury] = 1.0f;
    p.buffs[kBuffReach] = 0.5f;
    p.gear[4] = GearItem{4, 0, 0, 3, 0, 1};
    p.bag = Bag{6, 1};
    p.weapon = 3;
    p.aim = -2.0f;
    const ViewPlayer vp = build().players.at(1);
    EXPECT_EQ(vp.shield, 128);
    EXPECT_EQ(vp.buffs, 0x21);
    EXPECT_EQ(vp.gear[4], gearCode(p.gear[4]));
    EXPECT_EQ(vp.bagCode, bagCode(p.bag));
    EXPECT_EQ(vp.weapon, 3);
    // Aim -2 is passed as it is, not wrapped into a positive range.
    EXPECT_EQ(vp.aim, -2.0f);
}

// Health 0.01 of 500 still shows 1, and shield 30 of 60 gives 128. buffTime at indices 1 and 5
// sets bits 1 and 5 (0x02 | 0x20 = 0x22); even a huge time counts as just one bit.
TEST_F(ViewWorld, EnemiesInCompactForm) {
    Enemy& e = addEnemy(3, {kViewer.x + 10.0f, kViewer.y});
    e.variant = 2;
    e.facing = 0.5f;
    e.health = 0.01f;
    e.maxHealth = 500.0f;
    e.shield = 30.0f;
    e.maxShield = 60.0f;
    e.buffTime[1] = 2.0f;
    e.buffTime[5] = 1e9f;
    e.awake = 1;
    // A positive stun time sets the stunned flag.
    e.stunTime = 0.2f;
    e.secret = 1;
    e.healTarget = 12;
    // The second enemy carries the other three flags, so between the two of them all six enemy
    // flag bits are checked.
    Enemy& plain = addEnemy(4, {kViewer.x - 10.0f, kViewer.y});
    plain.shield = 5.0f;  // no maximum: no shield shown
    plain.materialiseTime = 0.5f;
    plain.attackPose = 1;
    plain.enraged = 1;

    const PlayerView v = build();
    ASSERT_EQ(v.enemies.size(), 2u);
    const ViewEnemy& a = v.enemies[0];
    EXPECT_EQ(a.id, 3);
    EXPECT_EQ(a.kind, 1);
    EXPECT_EQ(a.variant, 2);
    EXPECT_EQ(a.facing, 0.5f);
    EXPECT_EQ(a.health, 1);
    EXPECT_EQ(a.shield, 128);
    EXPECT_EQ(a.buffs, 0x22);
    EXPECT_EQ(a.flags, kEnemyAwake | kEnemyStunned | kEnemySecret);
    EXPECT_EQ(a.healTarget, 12);
    const ViewEnemy& b = v.enemies[1];
    EXPECT_EQ(b.health, 255);
    EXPECT_EQ(b.shield, 0);
    EXPECT_EQ(b.flags, kEnemyMaterialising | kEnemyAttackPose | kEnemyEnraged);
    // The second enemy keeps its default heal target, which arrives as 0xFFFF.
    EXPECT_EQ(b.healTarget, 0xFFFF);
    EXPECT_FALSE(v.boss.present);  // not a boss
}

// The orb (kind 9) reports in its value whether the viewing player is among its takers, while the
// other kind passes its code.
TEST_F(ViewWorld, PickupValueIsTheCodeOrWhetherThisPlayerTookTheOrb) {
    Pickup item;
    item.id = 1;
    item.kind = 8;
    item.code = 0x1234;
    item.position = kViewer;
    Pickup orbTaken = item;
    orbTaken.id = 2;
    orbTaken.kind = 9;
    orbTaken.sub = 2;
    orbTaken.code = 0;
    orbTaken.takers = {otherId, viewerId};
    Pickup orbOpen = orbTaken;
    orbOpen.id = 3;
    orbOpen.takers = {otherId};
    world->pickups = {item, orbTaken, orbOpen};

    const PlayerView v = build();
    ASSERT_EQ(v.pickups.size(), 3u);
    EXPECT_EQ(v.pickups[0].kind, 8);
    EXPECT_EQ(v.pickups[0].value, 0x1234);
    EXPECT_EQ(v.pickups[1].sub, 2);
    EXPECT_EQ(v.pickups[1].value, 1);
    EXPECT_EQ(v.pickups[2].value, 0);
    // Seen by the other player, the open orb shows as taken; the huge radius reaches pickups at
    // kViewer from that player's spot 50000 away.
    EXPECT_EQ(makePlayerView(*world, otherId, 1e6f).pickups[2].value, 1);
}

// Bit i of the mask is set for closet i when it has sprung or this player is among its openers.
// Closets from index 32 on are ignored, so 35 and 36 leave no trace.
TEST_F(ViewWorld, ClosetsAreAMaskOfTheFirst32ThisPlayerCannotOpen) {
    world->closets.assign(40, Closet{});
    world->closets[0].sprung = 1;
    world->closets[3].openers = {otherId, viewerId};
    world->closets[4].openers = {otherId};
    world->closets[31].sprung = 1;
    world->closets[35].sprung = 1;
    world->closets[36].openers = {viewerId};
    EXPECT_EQ(build().closets, (1u << 0) | (1u << 3) | (1u << 31));
    // For the other player closet 4 also counts, since that player alone opened it.
    EXPECT_EQ(makePlayerView(*world, otherId, kViewRadius).closets, (1u << 0) | (1u << 3) | (1u << 4) | (1u << 31));
}

// Among awake bosses within the radius, the bar shows the last one in the viewer's room, or the
// first one listed when none is in that room. Sleeping bosses stay in the list but raise no bar.
TEST_F(ViewWorld, BossBarPrefersTheBossInTheViewersRoom) {
    struct Boss {
        bool awake;
        int32_t room;
        float distance;
    };
    struct Case {
        const char* name;
        std::vector<Boss> bosses;  // ids 1, 2, ... in list order
        int viewerRoom;
        uint16_t shown;  // 0: no bar
    };
    const Case cases[] = {
        {"neither in the room: the first", {{true, 2, 100}, {true, 3, 100}}, 5, 1},
        {"the second in the room", {{true, 2, 100}, {true, 5, 100}}, 5, 2},
        {"the first in the room", {{true, 5, 100}, {true, 3, 100}}, 5, 1},
        {"both in the room: the later", {{true, 5, 100}, {true, 5, 100}}, 5, 2},
        {"asleep: listed, no bar", {{false, 5, 100}}, 5, 0},
        {"the one in the room is out of range", {{true, 2, 100}, {true, 5, 2000}}, 5, 1},
        {"only a boss out of range", {{true, 5, 2000}}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->enemies.clear();
        viewer().room = c.viewerRoom;
        uint16_t id = 1;
        // Bosses lie on a line to the right of the viewer at their given distances; 2000 is past
        // the radius and 100 within it.
        for (const Boss& b : c.bosses) addBoss(id++, {kViewer.x + b.distance, kViewer.y}, b.awake, b.room);
        const PlayerView v = build();
        EXPECT_EQ(v.boss.present, c.shown != 0 ? 1 : 0);
        EXPECT_EQ(v.boss.enemyId, c.shown);
        EXPECT_EQ(v.boss.variant, c.shown);  // the fixture gives each boss its id as variant
    }

    // A single boss for the bar's own fields, which are fractions in 0..1 rather than 0..255.
    world->enemies.clear();
    Enemy& boss = addBoss(9, kViewer, true, 1);
    boss.secret = 1;
    boss.enraged = 1;
    boss.health = 250.0f;
    boss.maxHealth = 1000.0f;
    boss.shield = 80.0f;
    boss.maxShield = 40.0f;
    PlayerView v = build();
    EXPECT_EQ(v.boss.secret, 1);
    EXPECT_EQ(v.boss.enraged, 1);
    // 250 of 1000 is 0.25; 80 of 40 is capped at 1.
    EXPECT_EQ(v.boss.health, 0.25f);
    EXPECT_EQ(v.boss.shield, 1.0f);

    // A boss without a maximum shows an empty bar rather than a fraction that is not a number.
    boss.maxHealth = 0.0f;
    boss.maxShield = 0.0f;
    v = build();
    EXPECT_EQ(v.boss.health, 0.0f);
    EXPECT_EQ(v.boss.shield, 0.0f);
    // Zero maxima change no field widths. The reader accepts the message, which it would not do
    // for NaN fractions, since a non-finite float makes decoding fail.
    EXPECT_EQ(encodeView(v).size(), encodeView(build()).size());
    PlayerView back;
    const std::vector<uint8_t> bytes = encodeView(v);
    ByteReader r(bytes.data(), bytes.size());
    // Consumes the type byte, so decodeView reads from just after it.
    r.type();
    EXPECT_TRUE(decodeView(r, back));
}

// buildView writes into a view the caller supplies, so each build must clear whatever an earlier
// use left behind.
TEST_F(ViewWorld, BuildingReusesTheViewAndLeavesNoStaleEntries) {
    addEnemy(1, kViewer);
    PlayerView v;
    v.events.push_back(GameEvent{});
    v.own.items = {1, 2, 3};
    v.boss.present = 1;
    // Events, items and the boss bar set beforehand are all cleared.
    world->buildView(viewerId, v, kViewRadius);
    EXPECT_TRUE(v.events.empty());
    EXPECT_TRUE(v.own.items.empty());
    EXPECT_EQ(v.boss.present, 0);
    EXPECT_EQ(v.enemies.size(), 1u);
    world->enemies.clear();
    // A second build over the same view drops the enemy that is no longer in the world.
    world->buildView(viewerId, v, kViewRadius);
    EXPECT_TRUE(v.enemies.empty());
}

// A view of a freshly built world (its own level, placed entities and players) survives the wire:
// what the reader gives back is the view, up to the angles and speeds that travel quantised.
TEST(ViewOfAFreshWorld, RoundTripsThroughTheWire) {
    // The worlds are not emptied here, so each view holds whatever entities the constructor places
    // for that seed and level.
    for (uint32_t seed : {1u, 77u, 0xBADC0DEu}) {
        for (int32_t level : {1, 4, 10}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " level " << level);
            WorldConfig config;
            config.runSeed = seed;
            config.startLevel = level;
            World world(config);
            const uint16_t id = world.addPlayer("Alpha", 0);
            world.addPlayer("Beta", 1);
            const PlayerView v = makePlayerView(world, id, kViewRadius);
            ASSERT_EQ(v.players.size(), 2u);
            EXPECT_EQ(v.level, level);

            const std::vector<uint8_t> bytes = encodeView(v);
            ByteReader r(bytes.data(), bytes.size());
            // 21 is the view message type.
            ASSERT_EQ(r.type(), 21);
            PlayerView back;
            ASSERT_TRUE(decodeView(r, back));
            // Writing what was read gives the same bytes, so nothing the wire carries was lost.
            EXPECT_EQ(encodeView(back), bytes);

            EXPECT_EQ(back.tick, v.tick);
            EXPECT_EQ(back.levelsStarted, v.levelsStarted);
            EXPECT_EQ(back.level, v.level);
            EXPECT_EQ(back.playerId, id);
            EXPECT_EQ(back.own.alive, v.own.alive);
            EXPECT_EQ(back.own.movement.position.x, v.own.movement.position.x);
            EXPECT_EQ(back.own.movement.position.y, v.own.movement.position.y);
            EXPECT_EQ(back.own.health, v.own.health);
            EXPECT_EQ(back.own.maxShield, v.own.maxShield);
            EXPECT_EQ(back.own.speedFactor, v.own.speedFactor);
            EXPECT_EQ(back.own.items, v.own.items);
            EXPECT_EQ(back.own.gear, v.own.gear);
            EXPECT_EQ(back.closets, v.closets);
            EXPECT_EQ(back.leader, v.leader);
            EXPECT_EQ(back.boss.present, v.boss.present);
            ASSERT_EQ(back.players.size(), v.players.size());
            for (size_t i = 0; i < v.players.size(); ++i) {
                EXPECT_EQ(back.players[i].id, v.players[i].id);
                EXPECT_EQ(back.players[i].position.x, v.players[i].position.x);
                EXPECT_EQ(back.players[i].position.y, v.players[i].position.y);
                EXPECT_EQ(back.players[i].health, v.players[i].health);
                EXPECT_EQ(back.players[i].flags, v.players[i].flags);
                EXPECT_EQ(back.players[i].role, v.players[i].role);
                // Aims travel as 16 bits over a full turn. After a round trip they may differ by
                // up to half a step (about 4.8e-5) or by a whole turn; std::remainder by 2π folds
                // a whole-turn difference back to near 0.
                EXPECT_NEAR(std::remainder(back.players[i].aim - v.players[i].aim, 6.2831855f), 0.0f, 1e-4f);
            }
            ASSERT_EQ(back.enemies.size(), v.enemies.size());
            for (size_t i = 0; i < v.enemies.size(); ++i) {
                EXPECT_EQ(back.enemies[i].id, v.enemies[i].id);
                EXPECT_EQ(back.enemies[i].kind, v.enemies[i].kind);
                EXPECT_EQ(back.enemies[i].position.x, v.enemies[i].position.x);
                EXPECT_EQ(back.enemies[i].health, v.enemies[i].health);
                EXPECT_EQ(back.enemies[i].flags, v.enemies[i].flags);
                EXPECT_NEAR(std::remainder(back.enemies[i].facing - v.enemies[i].facing, 6.2831855f), 0.0f, 1e-4f);
            }
            ASSERT_EQ(back.pickups.size(), v.pickups.size());
            for (size_t i = 0; i < v.pickups.size(); ++i) {
                EXPECT_EQ(back.pickups[i].id, v.pickups[i].id);
                EXPECT_EQ(back.pickups[i].value, v.pickups[i].value);
                EXPECT_EQ(back.pickups[i].position.y, v.pickups[i].position.y);
            }
            // Projectiles are only counted, because their velocities travel quantised.
            EXPECT_EQ(back.projectiles.size(), v.projectiles.size());
            EXPECT_EQ(back.strikes.size(), v.strikes.size());
            EXPECT_EQ(back.spills.size(), v.spills.size());
            ASSERT_EQ(back.mines.size(), v.mines.size());
            for (size_t i = 0; i < v.mines.size(); ++i) {
                EXPECT_EQ(back.mines[i].id, v.mines[i].id);
                EXPECT_EQ(back.mines[i].armed, v.mines[i].armed);
            }
            ASSERT_EQ(back.hazards.size(), v.hazards.size());
            for (size_t i = 0; i < v.hazards.size(); ++i) {
                EXPECT_EQ(back.hazards[i].id, v.hazards[i].id);
                EXPECT_EQ(back.hazards[i].timeLeft, v.hazards[i].timeLeft);
            }
        }
    }
}
