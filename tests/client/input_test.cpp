#include <gtest/gtest.h>

#include <cmath>

#include "app_fixture.h"
#include "client/input/aim.h"
#include "game/content.h"

namespace {

TEST(AimAssist, DistanceWindowLockAndPull) {
    const Vec2 own{0.0f, 0.0f};
    struct Case {
        Vec2 enemy;
        bool assisted;
    };
    for (const Case c : {Case{{10.0f, 0.0f}, false}, Case{{800.0f, 0.0f}, false}, Case{{300.0f, 0.0f}, true},
                         Case{{300.0f, 300.0f}, false}}) {
        int16_t lock = -1;
        const std::vector<AimCandidate> candidates = {{5, c.enemy, 13.0f}};
        aimAssist(lock, own, 0.0f, candidates, 0.5f);
        EXPECT_EQ(lock != -1, c.assisted) << c.enemy.x << "," << c.enemy.y;
    }

    // Slightly off the target: pulled part of the way, never past it.
    int16_t lock = -1;
    const std::vector<AimCandidate> one = {{9, {300.0f, 30.0f}, 13.0f}};
    const float target = std::atan2(30.0f, 300.0f);
    const float pulled = aimAssist(lock, own, 0.0f, one, 0.5f);
    EXPECT_EQ(lock, 9);
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, target);
    // Strength 0 locks but does not pull.
    EXPECT_EQ(aimAssist(lock, own, 0.0f, one, 0.0f), 0.0f);
}

TEST(AimAssist, TheLockedEnemyWinsATie) {
    const std::vector<AimCandidate> two = {{1, {300.0f, 20.0f}, 13.0f}, {2, {300.0f, -20.0f}, 13.0f}};
    int16_t lock = -1;
    aimAssist(lock, {0.0f, 0.0f}, 0.0f, two, 0.5f);
    EXPECT_EQ(lock, 1);  // the first on equal scores
    lock = 2;
    aimAssist(lock, {0.0f, 0.0f}, 0.0f, two, 0.5f);
    EXPECT_EQ(lock, 2);
}

vxm::ViewPlayer ally(uint16_t id, Vec2 at, uint8_t health, uint16_t beams = 0) {
    vxm::ViewPlayer p;
    p.id = id;
    p.position = at;
    p.health = health;
    p.flags = vxm::kPlayerAlive;
    p.beamTarget = beams;
    return p;
}

TEST(BeamTarget, RolesRangeWoundsAndKeptBeams) {
    vxm::PlayerView view;
    view.own.alive = 1;
    view.own.role = 1;  // tank
    view.players = {ally(1, {0, 0}, 255), ally(2, {200, 10}, 255), ally(3, {200, -10}, 60), ally(4, {600, 0}, 10)};
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 3);  // the wounded one of two in the cone
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 2.0f), 0);  // nobody near that aim
    view.players[2].flags = 0;                        // dead allies are skipped
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 2);

    view.own.role = 0;
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 0);

    // A healer keeps whom it beams whatever the aim, and skips allies another player beams.
    view.own.role = 2;
    view.players = {ally(1, {0, 0}, 255, 4), ally(2, {200, 0}, 100), ally(4, {-100, 0}, 255)};
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 4);
    view.players[0].beamTarget = 0;
    view.players.push_back(ally(5, {300, 300}, 255, 2));
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 0);
}

class PlayerInputTest : public ::testing::Test {
protected:
    PlayerInputTest() : app(playOptions()) { app.centreCamera(); }
    vxm::ControlState read() { return app->readInput(*app->session); }
    TestApp app;
};

TEST_F(PlayerInputTest, CursorMoveWalksTowardThePointerAndStopsShortOfIt) {
    app.settings.cursorMove = true;
    app->input.keysDown.set(key::W);
    struct Case {
        float distance;
        float speed;
    };
    for (const Case c : {Case{30.0f, 0.4f}, Case{10.0f, 0.0f}, Case{200.0f, 1.0f}}) {
        app.pointAt(c.distance, 0.0f);
        const vxm::ControlState controls = read();
        EXPECT_NEAR(controls.moveX, c.speed, 1e-5f) << c.distance;
        EXPECT_NEAR(controls.moveY, 0.0f, 1e-5f);
    }
    // Without the setting W is plain up.
    app.settings.cursorMove = false;
    app.pointAt(200.0f, 0.0f);
    const vxm::ControlState plain = read();
    EXPECT_EQ(plain.moveX, 0.0f);
    EXPECT_EQ(plain.moveY, -1.0f);
}

TEST_F(PlayerInputTest, AimFollowsThePointerExactlyWithoutAssist) {
    // An enemy just off the aim line, in plain sight.
    const Vec2 p = app.position();
    Vec2 spot{};
    bool found = false;
    for (float angle = 0.0f; angle < 6.28f && !found; angle += 0.3f) {
        spot = {p.x + std::cos(angle) * 90.0f, p.y + std::sin(angle) * 90.0f};
        found = !app->session->map().rayCast(p, spot, nullptr, true);
    }
    ASSERT_TRUE(found);
    Enemy& e = app.local().world().spawnEnemy(kGunner, spot, -1, 0.0f, 0);
    e.materialiseTime = 0.0f;
    app.local().resetView();
    const float dx = spot.x - p.x;
    const float dy = spot.y - p.y;
    // The pointer aims 0.1 radians beside the enemy.
    const float aimAt = std::atan2(dy, dx) + 0.1f;
    app.pointAt(std::cos(aimAt) * 200.0f, std::sin(aimAt) * 200.0f);

    app.settings.aimAssist = false;
    EXPECT_NEAR(wrapAngle(read().aim - aimAt), 0.0f, 1e-5f);

    app.settings.aimAssist = true;
    const float assisted = read().aim;
    EXPECT_LT(std::fabs(wrapAngle(assisted - std::atan2(dy, dx))), 0.1f - 1e-3f);
    EXPECT_EQ(app->worldView.markedEnemyId, e.id);
}

TEST_F(PlayerInputTest, AnOpenPanelTakesTheMouseButtonsButNotTheKeys) {
    app->input.mouseDown = {true, true, true};
    vxm::ControlState c = read();
    EXPECT_TRUE(c.fire);
    EXPECT_TRUE(c.dash);
    EXPECT_TRUE(c.ability);
    app->panels.bag = true;
    c = read();
    EXPECT_FALSE(c.fire);
    EXPECT_FALSE(c.dash);
    EXPECT_FALSE(c.ability);
    app->input.keysDown.set(key::Space);
    app->input.keysDown.set(key::F);
    c = read();
    EXPECT_TRUE(c.dash);
    EXPECT_TRUE(c.ability);
}

TEST_F(PlayerInputTest, WeaponStepsSkipWeaponsNotOwned) {
    struct Case {
        uint8_t owned;
        int key;
        float wheel;
        int32_t expected;
    };
    for (const Case c : {Case{0x21, key::R, 0.0f, 5}, Case{0x21, key::Q, 0.0f, 5}, Case{0x01, key::R, 0.0f, -1},
                         Case{0x0B, key::R, 0.0f, 1}, Case{0x0B, key::Q, 0.0f, 3}, Case{0x0B, -1, -1.0f, 1},
                         Case{0x0B, -1, 1.0f, 3}}) {
        app.player().weapons = c.owned;
        app.player().weapon = 0;
        app.local().resetView();
        app->input = InputFrame{};
        if (c.key >= 0) app->input.press(c.key);
        app->input.wheel = c.wheel;
        EXPECT_EQ(read().weapon, c.expected) << int(c.owned) << " " << c.key << " " << c.wheel;
    }
}

TEST_F(PlayerInputTest, EscPutsAChoiceOffAndNumbersThenUseTheActionBar) {
    World& world = app.local().world();
    world.offerPowerups(app.player(), 1);
    app.local().resetView();
    ASSERT_LT(app->session->view().own.offer[0].powerup, kPowerupCount);

    app->escLatch = true;
    app->handlePlayKeys(*app->session);
    EXPECT_TRUE(app->hud.later);
    EXPECT_FALSE(app->escLatch);  // consumed: the pause menu does not open
    // A second Esc is left for the pause menu.
    app->escLatch = true;
    app->handlePlayKeys(*app->session);
    EXPECT_TRUE(app->escLatch);
    EXPECT_TRUE(app->hud.later);

    // Put off, key 1 uses the first action-bar slot; the offer stays.
    app->escLatch = false;
    app->input.press(key::Digit1);
    app->handlePlayKeys(*app->session);
    EXPECT_EQ(app->hud.slotFlash[1], 1.0f);
    EXPECT_LT(app->session->view().own.offer[0].powerup, kPowerupCount);

    // Brought back with P, key 2 takes the second card.
    app->input = InputFrame{};
    app->input.press(key::P);
    app->handlePlayKeys(*app->session);
    EXPECT_FALSE(app->hud.later);
    const PowerupChoice second = app->session->view().own.offer[1];
    ASSERT_LT(second.powerup, kPowerupCount);
    ASSERT_EQ(app.player().powerups[second.powerup].level, 0);
    app->input = InputFrame{};
    app->input.press(key::Digit1 + 1);
    app->handlePlayKeys(*app->session);
    EXPECT_GE(app.player().powerups[second.powerup].level, 1);
}

TEST_F(PlayerInputTest, TheBotsInputBecomesFrameControls) {
    vxm::BotState state;
    const vxm::ControlState c = app->botInput(state, *app->session);
    EXPECT_LE(std::sqrt(c.moveX * c.moveX + c.moveY * c.moveY), 1.0f + 1e-6f);
    EXPECT_GE(c.aim, 0.0f);
    EXPECT_LT(c.aim, kTwoPi);
    EXPECT_EQ(c.aimDistance, 0.0f);
    EXPECT_EQ(c.beamTarget, 0);
}

}  // namespace
