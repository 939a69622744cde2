// The client frame run without a window: logic, input and the draw lists, at made-up frame times.
#include <gtest/gtest.h>

#include <cmath>

#include "app_fixture.h"
#include "art/theme_art.h"
#include "game/content.h"
#include "world/anim_clock.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

InputFrame pressing(int scancode) {
    InputFrame in;
    in.press(scancode);
    return in;
}

TEST(ClientFrame, FrameTimeIsClampedAndDrivesTheClock) {
    TestApp app(playOptions());
    struct Case {
        float measured;
        float used;
    };
    for (const Case c : {Case{0.0f, 0.0005f}, Case{2.0f, 0.1f}, Case{0.02f, 0.02f}, Case{NAN, 0.0005f}, Case{-1.0f, 0.0005f}}) {
        const double before = app->clock;
        app->frameWith(InputFrame{}, c.measured);
        EXPECT_EQ(app->frameDt, c.used) << c.measured;
        EXPECT_NEAR(app->clock - before, c.used, 1e-7);
        EXPECT_EQ(app->worldView.clock, static_cast<float>(app->clock));
    }
}

// Days into a run (at 144 frames a second a single-precision clock stops taking frame steps after
// about 36 hours), every frame still moves what is drawn: the world view's clock and frame step, the
// level art's own life (the jungle's creatures come and go by its frame steps), the effects and the
// menus' clocks. One run also crosses the wrap of the drawing's clock.
TEST(ClientFrame, DaysIntoARunTheDrawingStillMovesEveryFrame) {
    Options o = playOptions();
    o.level = 5;  // THE JUNGLE
    constexpr float kFrame = 1.0f / 144.0f;
    for (const double start : {1.0e6, 3.0e7, 1000.0 * kAnimationPeriod - 0.5}) {
        SCOPED_TRACE(start);
        TestApp app(o);
        app->clock = start;
        app->effects.clock = static_cast<float>(start);
        app->menu.clock = static_cast<float>(start);
        app->frameWith(InputFrame{}, kFrame);
        ASSERT_TRUE(app->worldView.themeArt);
        int32_t unsteady = 0;
        size_t creatures = 0;
        for (int32_t i = 0; i < 3 * 144; ++i) {
            const float view = app->worldView.clock;
            const float effects = app->effects.clock;
            const float menu = app->menu.clock;
            app->frameWith(InputFrame{}, kFrame);
            // Each clock moved by the frame; the one frame at the wrap may count as a step of 0.
            const bool steady = std::fabs(app->worldView.frameDt - kFrame) < 2e-4f &&
                                std::fabs(animationElapsed(app->worldView.clock, view) - kFrame) < 2e-4f &&
                                std::fabs(animationElapsed(app->effects.clock, effects) - kFrame) < 2e-4f &&
                                std::fabs(animationElapsed(app->menu.clock, menu) - kFrame) < 2e-4f;
            unsteady += steady ? 0 : 1;
            std::vector<art::ArtPool> pools;
            app->worldView.themeArt->listPools(pools);
            for (const art::ArtPool& pool : pools) creatures = std::max(creatures, pool.size);
        }
        EXPECT_LE(unsteady, 1);
        EXPECT_GT(creatures, 0u);
        EXPECT_NEAR(app->clock - start, 3.0 + kFrame, 1e-4);
    }
}

TEST(ClientFrame, FastRunsThatManyStepsInOneFrame) {
    for (const int32_t fast : {1, 8}) {
        Options o = playOptions();
        o.fast = fast;
        TestApp app(o);
        const uint32_t before = app.local().world().tick;
        app->frameWith(InputFrame{}, kDt);
        EXPECT_EQ(app.local().world().tick - before, static_cast<uint32_t>(fast));
    }
}

TEST(ClientFrame, EscClosesAnOpenPanelFirstThenPauses) {
    TestApp app(playOptions());
    app->frameWith(InputFrame{}, kDt);
    app->frameWith(pressing(key::I), kDt);
    EXPECT_TRUE(app->panels.bag);
    // A local game stands still while a panel is open.
    const uint32_t tick = app.local().world().tick;
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app.local().world().tick, tick);

    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_FALSE(app->panels.bag);
    EXPECT_EQ(app->screen, Screen::Playing);
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Pause);
    // The pause screen: Esc resumes.
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Playing);
    // The pause menu's third button leaves for the title with a new demo behind it.
    app->frameWith(pressing(key::Escape), kDt);
    app->frameWith(pressing(key::Down), kDt);
    app->frameWith(pressing(key::Down), kDt);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_EQ(app->screen, Screen::Title);
    EXPECT_FALSE(app->session);
    EXPECT_TRUE(app->demoSession);
}

TEST(ClientFrame, ScoreboardOnlyWhileTabIsHeld) {
    TestApp app(playOptions());
    InputFrame tab;
    tab.keysDown.set(key::Tab);
    app->frameWith(tab, kDt);
    EXPECT_TRUE(app->hud.scoreboard);
    app->frameWith(InputFrame{}, kDt);
    EXPECT_FALSE(app->hud.scoreboard);

    Options scores = playOptions();
    scores.show = "scores";
    TestApp shown(scores);
    shown->frameWith(InputFrame{}, kDt);
    EXPECT_TRUE(shown->hud.scoreboard);
}

TEST(ClientFrame, HotKeysFlipMuteAndFullscreenOnEveryScreen) {
    TestApp app(quietOptions());
    ASSERT_EQ(app->screen, Screen::Title);
    app->frameWith(pressing(key::M), kDt);
    EXPECT_TRUE(app->options.mute);
    EXPECT_TRUE(app->audio.muted);
    InputFrame altReturn = pressing(key::Return);
    altReturn.keysDown.set(key::LeftAlt);
    const bool before = app.settings.fullscreen;
    app->frameWith(altReturn, kDt);
    EXPECT_NE(app.settings.fullscreen, before);
    // Alt+Return is a hot key, not the title's Return.
    EXPECT_EQ(app->screen, Screen::Title);
    app->frameWith(pressing(key::F11), kDt);
    EXPECT_EQ(app.settings.fullscreen, before);
}

TEST(ClientFrame, CountedRunEndsOnItsLastFrame) {
    Options o = playOptions();
    o.frames = 3;
    TestApp app(o);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(app->quit) << i;
        app->frameWith(InputFrame{}, kDt);
    }
    EXPECT_TRUE(app->quit);
    EXPECT_EQ(app->frameCounter, 3);
}

TEST(ClientFrame, TitleStartsAGameWithReturn) {
    TestApp app(quietOptions());
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app->screen, Screen::Title);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_EQ(app->screen, Screen::Playing);
    ASSERT_TRUE(app->session);
    EXPECT_FALSE(app->demoSession);
}

TEST(ClientFrame, ShowEventsStartOnTheirFrame) {
    EXPECT_EQ(showEventIndex("raid"), 0);
    EXPECT_EQ(showEventIndex("wheel@12"), 5);
    EXPECT_EQ(showEventIndex("scores"), 6);
    Options o = playOptions();
    o.show = "meteor@5";
    TestApp app(o);
    for (int i = 0; i < 5; ++i) app->frameWith(InputFrame{}, kDt);
    EXPECT_TRUE(app.local().world().hazards.empty());
    app->frameWith(InputFrame{}, kDt);
    EXPECT_FALSE(app.local().world().hazards.empty());
}

TEST(ClientFrame, AMinuteOfTheTitleDemo) {
    TestApp app(quietOptions());
    for (int i = 0; i < 3600; ++i) {
        app->frameWith(InputFrame{}, kDt);
        ASSERT_EQ(app->screen, Screen::Title);
        ASSERT_TRUE(app->demoSession);
        ASSERT_LE(app->demoSession->world().level, 2);
    }
    EXPECT_GE(app->demoSession->world().tick, 1u);
    EXPECT_TRUE(app->hud.toasts.empty());  // the demo raises no toast
}

// The bot autopilot plays a --demo game from the first room: every frame its controls go through
// the session stepping, which answers powerup offers for it and follows the level change.
TEST(ClientFrame, TheAutopilotPlaysThroughLevelOneIntoLevelTwo) {
    Options o = playOptions(21);
    o.demo = true;
    TestApp app(o);
    vxm::Session& game = *app->session;
    int32_t frame = 0;
    for (; frame < 60 * 60 * 10 && game.level() == 1; ++frame)
        app->stepSession(game, kDt, app->botInput(app->botStates[1], game), true);
    ASSERT_EQ(game.level(), 2) << "after " << frame << " frames";
    EXPECT_EQ(app->hud.bannerTitle, "LEVEL 2");
    EXPECT_EQ(app->lastLevelCounter, game.levelCounter());
    EXPECT_EQ(app->visitedRooms.size(), game.map().rooms.size());
}

}  // namespace

namespace {

// A game whose connection can be made to fail: a local game under another status and error.
class FlakySession final : public vxm::Session {
public:
    explicit FlakySession(const WorldConfig& config) : inner_(config, "Flaky") {}
    void update(float dt, const vxm::ControlState& c) override {
        ++updates;
        inner_.update(dt, c);
    }
    int status() const override { return status_; }
    const std::string& error() const override { return error_; }
    bool isLocal() const override { return false; }
    const TileMap& map() const override { return inner_.map(); }
    const vxm::PlayerView& view() const override { return inner_.view(); }
    uint32_t levelCounter() const override { return inner_.levelCounter(); }
    int32_t level() const override { return inner_.level(); }
    uint16_t playerId() const override { return inner_.playerId(); }
    const std::vector<vxm::RosterEntry>& roster() const override { return inner_.roster(); }
    std::vector<GameEvent> takeEvents() override { return inner_.takeEvents(); }
    uint8_t bagPriceOption() const override { return 0; }
    uint8_t requestedRole() const override { return 0; }
    void command(uint8_t kind, uint8_t a, uint16_t b) override { inner_.command(kind, a, b); }
    void setPaused(bool paused) override { pausedCalls += paused ? 1 : 0; }
    float ping() const override { return 42.0f; }
    const std::string& notice() const override { return notice_; }
    float shutdownSeconds() const override { return -1.0f; }

    void fail(const std::string& why) {
        status_ = static_cast<int>(vxm::SessionStatus::Failed);
        error_ = why;
    }
    int updates = 0;
    int pausedCalls = 0;

private:
    vxm::LocalSession inner_;
    int status_ = static_cast<int>(vxm::SessionStatus::Playing);
    std::string error_;
    std::string notice_;
};

TEST(ClientFrame, ALostConnectionEndsTheGameOnTheErrorScreen) {
    for (const Screen where : {Screen::Playing, Screen::Pause, Screen::Settings}) {
        TestApp app(playOptions());
        WorldConfig config;
        config.runSeed = 3;
        auto flaky = std::make_unique<FlakySession>(config);
        FlakySession* online = flaky.get();
        app->session = std::move(flaky);
        app->screen = where;
        app->previousScreen = Screen::Pause;
        app->frameWith(InputFrame{}, kDt);
        EXPECT_EQ(app->screen, where);

        online->fail("The server stopped answering.");
        app->frameWith(InputFrame{}, kDt);
        EXPECT_EQ(app->screen, Screen::Error);
        EXPECT_EQ(app->errorTitle, "CONNECTION LOST");
        EXPECT_EQ(app->errorText, "The server stopped answering.");
        EXPECT_FALSE(app->session);
        EXPECT_TRUE(app->demoSession);  // the title demo runs behind the error
    }
}

TEST(ClientFrame, AnOnlineGameKeepsRunningWithTheBagOpen) {
    TestApp app(playOptions());
    WorldConfig config;
    config.runSeed = 3;
    auto flaky = std::make_unique<FlakySession>(config);
    FlakySession* online = flaky.get();
    app->session = std::move(flaky);
    app->frameWith(pressing(key::I), kDt);
    ASSERT_TRUE(app->panels.bag);
    const int updates = online->updates;
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(online->updates, updates + 1);
    EXPECT_EQ(online->pausedCalls, 0);
}

// The pause preview stops a single player game as Esc does: nothing can hurt the player behind the
// menu. Resumed, the game runs on.
TEST(ClientFrame, ThePausePreviewHoldsASinglePlayerGameStill) {
    Options o = playOptions();
    o.show = "pause";
    TestApp app(o);
    ASSERT_EQ(app->screen, Screen::Pause);
    const uint32_t tick = app.local().world().tick;
    for (int32_t i = 0; i < 30; ++i) app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app.local().world().tick, tick);

    app->frameWith(pressing(key::Escape), kDt);
    ASSERT_EQ(app->screen, Screen::Playing);
    for (int32_t i = 0; i < 3; ++i) app->frameWith(InputFrame{}, kDt);
    EXPECT_GT(app.local().world().tick, tick);
}

// A game joined after start (--connect, or online) gets a fresh HUD; the notice preview stays on.
TEST(ClientFrame, TheNoticePreviewOutlivesAGameJoinedLater) {
    Options o = quietOptions();
    o.show = "notice";
    TestApp app(o);
    ASSERT_TRUE(app->hud.noticePreview);
    WorldConfig config;
    config.runSeed = 3;
    app->session = std::make_unique<FlakySession>(config);
    app->screen = Screen::Connecting;
    app->frameWith(InputFrame{}, kDt);
    ASSERT_EQ(app->screen, Screen::Playing);
    EXPECT_TRUE(app->hud.noticePreview);
}

// With --connect the pause preview waits for the join: connecting stays on screen until the game
// has begun, and the game then opens paused.
TEST(ClientFrame, ThePausePreviewWaitsForAJoinToReachTheGame) {
    Options o = quietOptions();
    o.show = "pause";
    o.hasConnect = true;
    o.connect = "127.0.0.1:9";
    TestApp app(o);
    ASSERT_NE(app->session, nullptr);
    EXPECT_EQ(app->screen, Screen::Connecting);
    WorldConfig config;
    config.runSeed = 3;
    app->session = std::make_unique<FlakySession>(config);  // the join goes through
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app->screen, Screen::Pause);
    EXPECT_EQ(app->demoSession, nullptr);
}

TEST(ClientFrame, AFailedSessionIsOnlyUpdated) {
    TestApp app(playOptions());
    WorldConfig config;
    config.runSeed = 3;
    FlakySession failed(config);
    failed.fail("gone");
    app->hud.bannerTitle.clear();
    const Vec2 camera = app->worldView.camera.position;
    app->stepSession(failed, kDt, vxm::ControlState{}, true);
    EXPECT_EQ(failed.updates, 1);
    EXPECT_TRUE(app->hud.bannerTitle.empty());  // no level change seen
    EXPECT_EQ(app->worldView.camera.position.x, camera.x);
}

}  // namespace
