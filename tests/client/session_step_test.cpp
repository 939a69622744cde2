#include <gtest/gtest.h>

#include <cmath>

#include "app_fixture.h"
#include "world/level_theme.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SessionStepping : public ::testing::Test {
protected:
    SessionStepping() : app(playOptions()) {
        // The first step sees the first level and shows its banner.
        step();
        app->hud.bannerDuration = 0.0f;
        app->hud.toasts.clear();
    }
    void step() { app->stepSession(*app->session, kDt, app->neutralControls(app->session.get()), true); }
    // Marks the room the player stands in as dark; -1 when the player stands in none.
    int32_t darkenPlayersRoom(vxm::LocalSession& game) {
        World& world = game.world();
        const int32_t room = world.map.roomAt(world.findPlayer(game.playerId())->position);
        if (room >= 0) world.map.rooms[static_cast<size_t>(room)].dark = 1;
        return room;
    }
    TestApp app;
};

TEST_F(SessionStepping, TheFirstStepOfALevelShowsItsBannerAndSizesTheVisitedRooms) {
    TestApp fresh(playOptions());
    fresh->stepSession(*fresh->session, kDt, fresh->neutralControls(fresh->session.get()), true);
    EXPECT_EQ(fresh->hud.bannerTitle, "LEVEL 1");
    EXPECT_EQ(fresh->hud.bannerSubtitle, std::string(levelTheme(1).name) + " - fight your way to the boss");
    EXPECT_EQ(fresh->lastLevelCounter, fresh->session->levelCounter());
    EXPECT_EQ(fresh->visitedRooms.size(), fresh->session->map().rooms.size());
    const int32_t room = fresh->session->map().roomAt(fresh.position());
    ASSERT_GE(room, 0);
    EXPECT_EQ(fresh->visitedRooms[static_cast<size_t>(room)], 1);
    EXPECT_EQ(fresh->hud.levelStartScores.size(), 1u);
}

TEST_F(SessionStepping, TheDrainedBannerShowsOncePerDrain) {
    auto drainedBannerShown = [&]() {
        const bool shown = app->hud.bannerTitle == "ENERGY DRAINED" && app->hud.bannerDuration > 0.0f;
        app->hud.bannerDuration = 0.0f;
        app->hud.bannerTitle.clear();
        return shown;
    };
    app.player().drained = 3.0f;
    step();
    EXPECT_TRUE(drainedBannerShown());
    step();
    step();
    EXPECT_FALSE(drainedBannerShown());  // the same drain
    app.player().drained = 0.0f;
    step();
    app.player().drained = 3.0f;
    step();
    EXPECT_TRUE(drainedBannerShown());  // a second drain
}

// The effects draw from one generator, so what a step adds must come in one order: the drained
// notice's spray before the per-step effects (here the shield recharge's sparks at an outlet).
TEST_F(SessionStepping, TheDrainedSprayComesBeforeTheStepsOwnEffects) {
    const TileMap& map = app->session->map();
    ASSERT_FALSE(map.outlets.empty());
    PlayerState& p = app.player();
    p.position = app.local().world().map.moveCircle(Vec2{map.outlets[0].x, map.outlets[0].y + 36.0f}, {0.1f, 0.0f}, 13.0f);
    p.statUps[kStatMaxShield] = 2;  // a DPS has no shield of its own
    p.shield = 0.2f * p.maxShield();
    p.drained = 3.0f;
    app.local().resetView();
    app->effects.sparks.clear();
    step();
    std::vector<Color> colours;
    for (const Spark& s : app->effects.sparks) colours.push_back(s.color);
    const std::vector<Color> drained(26, 0xffff6cb5);
    const std::vector<Color> recharge(3, 0xffffe15c);
    std::vector<Color> expected = drained;
    expected.insert(expected.end(), recharge.begin(), recharge.end());
    EXPECT_EQ(colours, expected);
}

TEST_F(SessionStepping, LightsOutShowsOncePerLevel) {
    ASSERT_GE(darkenPlayersRoom(app.local()), 0);
    step();
    ASSERT_EQ(app->hud.toasts.size(), 1u);
    EXPECT_EQ(app->hud.toasts[0].text, "LIGHTS OUT - your headlamp only shows where you are facing");
    step();
    step();
    EXPECT_EQ(app->hud.toasts.size(), 1u);

    // The next level may show it again.
    World& world = app.local().world();
    world.startLevel(world.level + 1);
    step();
    EXPECT_EQ(app->hud.bannerTitle, "LEVEL 2");
    EXPECT_TRUE(app->hud.toasts.empty());  // a new level empties the toasts
    ASSERT_GE(darkenPlayersRoom(app.local()), 0);
    step();
    ASSERT_EQ(app->hud.toasts.size(), 1u);
}

TEST_F(SessionStepping, TheTitleDemoMarksRoomsAndMovesTheCameraButNeverTalks) {
    TestApp title(quietOptions());
    ASSERT_TRUE(title->demoSession);
    vxm::LocalSession& demo = *title->demoSession;
    PlayerState& p = *demo.world().findPlayer(demo.playerId());
    EXPECT_TRUE(p.invincible);
    ASSERT_GE(darkenPlayersRoom(demo), 0);
    p.drained = 3.0f;
    title->audio.setMusicTrack(4);
    const Vec2 cameraBefore = title->worldView.camera.position;
    title->stepSession(demo, kDt, title->neutralControls(&demo), false);
    EXPECT_TRUE(title->hud.toasts.empty());
    EXPECT_EQ(title->hud.bannerDuration, 0.0f);
    EXPECT_EQ(title->audio.wantedTrack, 4);
    const int32_t room = demo.map().roomAt(p.position);
    ASSERT_EQ(title->visitedRooms.size(), demo.map().rooms.size());
    EXPECT_EQ(title->visitedRooms[static_cast<size_t>(room)], 1);
    EXPECT_NE(title->worldView.camera.position.x, cameraBefore.x);
    // The demo's look-ahead comes from its aim.
    const float length = std::hypot(title->lookAhead.x, title->lookAhead.y);
    EXPECT_NEAR(length, 200.0f, 1e-3f);
}

TEST_F(SessionStepping, MusicFollowsTheLevelAndTheBossFight) {
    step();
    EXPECT_EQ(app->audio.mode, kMusicLevel);
    EXPECT_EQ(app->audio.wantedTrack, levelTheme(app->session->level()).themeId);
}

TEST_F(SessionStepping, AFarPointerLooksAheadAtMostFiveHundredUnits) {
    app.centreCamera();
    app.pointAt(2000.0f * 0.6f, 2000.0f * 0.8f);
    step();
    EXPECT_NEAR(std::hypot(app->lookAhead.x, app->lookAhead.y), 500.0f, 0.01f);
    EXPECT_NEAR(app->lookAhead.x / app->lookAhead.y, 0.75f, 1e-3f);

    // With the bag open the look stays where it was while the mouse moves.
    const Vec2 kept = app->lookAhead;
    app->panels.bag = true;
    app.pointAt(-300.0f, 10.0f);
    step();
    EXPECT_EQ(app->lookAhead.x, kept.x);
    EXPECT_EQ(app->lookAhead.y, kept.y);
}

TEST(DemoOption, ABotAnswersAnOfferInTheStepItIsSeen) {
    Options options = playOptions();
    options.demo = true;
    TestApp app(options);
    app.local().world().offerPowerups(app.player(), 1);
    app->stepSession(*app->session, kDt, app->neutralControls(app->session.get()), true);
    // The first card was taken; what follows is a later offer or none.
    int32_t held = 0;
    for (const PowerupLevel& l : app.player().powerups) held += l.level;
    EXPECT_EQ(held, 1);
}

}  // namespace
