// The online session while playing, with the server's messages handed straight to it: which
// views it takes, the clock, acknowledged and replayed inputs, how corrections are smoothed or
// shown as jumps, the drawn view around the render time, and what a hostile view can cost.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/content.h"
#include "game/level_generator.h"
#include "loopback.h"
#include "session/remote_session.h"
#include "session/view_codec.h"

using namespace vxm;

namespace {

constexpr double kTick = 0.01666666753590107;
constexpr uint32_t kLevels = 3;
constexpr uint16_t kSelf = 7;

// A session playing level 1 of seed 5 with every prop gone, fed by hand. Its server address is a
// quiet local port, so whatever it sends goes nowhere.
class PlayingSession : public ::testing::Test {
protected:
    void SetUp() override {
        LevelMessage level;
        level.levelsStarted = kLevels;
        level.level = 1;
        level.seed = 5;
        const TileMap map = generateLevel(level.seed, level.level, GeneratorOptions{});
        level.mapHash = map.hash();
        for (size_t i = 0; i < map.props.size(); ++i) level.destroyedProps.push_back(static_cast<uint16_t>(i));
        feed(encodeWelcome(WelcomeMessage{kSelf, 60, 2, false}));
        feed(encodeLevel(level));
        ASSERT_EQ(session.state(), RemoteSession::State::Playing);
        base = {session.map().savePoints[0].x, session.map().savePoints[0].y};
        // Room to stand anywhere 120 units either way along x without touching a wall.
        for (float dx = -120.0f; dx <= 120.0f; dx += 5.0f) {
            ASSERT_FALSE(session.map().circleBlocked({base.x + dx, base.y}, kPlayerRadius + 1.0f)) << dx;
        }
    }

    void feed(const std::vector<uint8_t>& message) { session.handleMessage(message.data(), message.size()); }

    PlayerView view(uint32_t tick, Vec2 position, uint32_t lastSequence) const {
        PlayerView v;
        v.levelsStarted = kLevels;
        v.tick = tick;
        v.playerId = kSelf;
        v.own.alive = 1;
        v.own.movement.position = position;
        v.own.lastSequence = lastSequence;
        ViewPlayer self;
        self.id = kSelf;
        self.position = position;
        self.flags = kPlayerAlive;
        v.players.push_back(self);
        return v;
    }

    void feedView(const PlayerView& v) { feed(encodeView(v)); }

    // n fixed steps, each one update of exactly one step's time.
    void steps(int n, const ControlState& controls = {}) {
        for (int i = 0; i < n; ++i) session.update(kStepSeconds, controls);
    }

    Vec2 drawn() const { return session.view().own.movement.position; }

    loopback::UdpSocket quiet;
    RemoteSession session{"127.0.0.1", quiet.port(), "Ann", 0, ""};
    Vec2 base;
};

}  // namespace

TEST_F(PlayingSession, FirstViewSetsTheClockLaterOnesPullItOrSnapIt) {
    steps(6);  // 0.1 s of play
    const double play = 6.0 * static_cast<double>(kStepSeconds);
    feedView(view(600, base, 6));
    EXPECT_DOUBLE_EQ(session.clockOffset(), 600 * kTick - play);

    // 0.2 s off: 8 % of the way.
    const double first = session.clockOffset();
    feedView(view(612, base, 6));  // 0.2 s later by the server, no time here
    EXPECT_NEAR(session.clockOffset(), first + 0.08 * (612 * kTick - play - first), 1e-12);

    // 0.31 s off: snaps.
    feedView(view(631, base, 6));
    EXPECT_DOUBLE_EQ(session.clockOffset(), 631 * kTick - play);
}

TEST_F(PlayingSession, TakesOnlyNewerViewsOfThisLevel) {
    PlayerView first = view(100, base, 0);
    first.events.push_back(GameEvent{static_cast<uint8_t>(EventType::Shot), 1, 2, 3, 4, 5});
    feedView(first);
    ASSERT_EQ(session.queuedViewCount(), 1u);
    ASSERT_EQ(session.takeEvents().size(), 1u);

    PlayerView same = view(100, {base.x + 50, base.y}, 0);
    same.events = first.events;
    PlayerView older = view(99, {base.x + 50, base.y}, 0);
    older.events = first.events;
    PlayerView otherLevel = view(140, {base.x + 50, base.y}, 0);
    otherLevel.levelsStarted = kLevels - 1;
    otherLevel.events = first.events;
    std::vector<uint8_t> cut = encodeView(view(150, {base.x + 50, base.y}, 0));
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> notAFloat = encodeView(view(150, {base.x + 50, base.y}, 0));
    const uint32_t nan = 0x7FC00000u;
    std::memcpy(notAFloat.data() + 1 + 18 + 1, &nan, 4);  // the own position's x

    for (const std::vector<uint8_t>& bytes : {encodeView(same), encodeView(older), encodeView(otherLevel), cut, notAFloat}) {
        feed(bytes);
        EXPECT_EQ(session.queuedViewCount(), 1u);
        EXPECT_TRUE(session.takeEvents().empty());
        EXPECT_EQ(session.predicted().position.x, base.x);
    }
    session.update(0.0f, ControlState{});
    EXPECT_EQ(session.view().tick, 100u);

    // Ticks compare with wrap-around: past the top of the counter is newer.
    feedView(view(0xFFFFFFF0u, base, 0));
    EXPECT_EQ(session.queuedViewCount(), 1u);  // older by wrap-around
    for (uint32_t tick : {0x40000000u, 0x80000000u, 0xC0000000u, 0xFFFFFFF8u, 4u}) feedView(view(tick, base, 0));
    EXPECT_EQ(session.queuedViewCount(), 6u);
}

TEST_F(PlayingSession, AcknowledgedInputsAreDroppedAndTheRestReplayedOnTheServersState) {
    feedView(view(100, base, 0));
    ControlState right;
    right.moveX = 1.0f;
    steps(10, right);
    ASSERT_EQ(session.pendingInputCount(), 10u);
    EXPECT_NEAR(session.predicted().position.x, base.x + 10 * 255.0f * kStepSeconds, 1e-3f);

    // The server applied six of them and has the player at base + 20: four are replayed on top.
    feedView(view(102, {base.x + 20, base.y}, 6));
    EXPECT_EQ(session.pendingInputCount(), 4u);
    EXPECT_NEAR(session.predicted().position.x, base.x + 20 + 4 * 255.0f * kStepSeconds, 1e-3f);

    // Wrapping sequence numbers still compare as newer.
    feedView(view(104, {base.x + 20, base.y}, 0xFFFFFFFFu));
    EXPECT_EQ(session.pendingInputCount(), 4u);
    feedView(view(106, {base.x + 20, base.y}, 10));
    EXPECT_EQ(session.pendingInputCount(), 0u);
}

TEST_F(PlayingSession, AtMost180InputsWaitForAnAcknowledgement) {
    steps(200);
    EXPECT_EQ(session.pendingInputCount(), 180u);
    // Inputs 1 to 20 are gone: acknowledging up to 20 drops nothing more, 21 drops one.
    feedView(view(100, base, 20));
    EXPECT_EQ(session.pendingInputCount(), 180u);
    feedView(view(102, base, 21));
    EXPECT_EQ(session.pendingInputCount(), 179u);
}

TEST_F(PlayingSession, SmallCorrectionsAreSmoothedAwayAndLargeOnesShownAsAJump) {
    feedView(view(100, base, 0));
    session.update(0.0f, ControlState{});
    EXPECT_EQ(drawn().x, base.x);

    struct Case {
        float serverX;     // where the next view has the player, relative to base
        float offsetX;     // the error offset afterwards
        float drawnX;      // where it is drawn at that moment, relative to base
    };
    const Case cases[] = {
        {60.0f, -60.0f, 0.0f},    // hidden: drawn where it was
        {110.0f, -90.0f, 20.0f},  // 60 + 50 in one direction is cut to 90
        {-90.0f, 0.0f, -90.0f},   // 200 units: a jump
    };
    uint32_t tick = 102;
    for (const Case& c : cases) {
        feedView(view(tick, {base.x + c.serverX, base.y}, 0));
        tick += 2;
        EXPECT_NEAR(session.errorOffset().x, c.offsetX, 1e-3f) << c.serverX;
        EXPECT_EQ(session.errorOffset().y, 0.0f);
        session.update(0.0f, ControlState{});
        EXPECT_NEAR(drawn().x, base.x + c.drawnX, 1e-3f) << c.serverX;
        EXPECT_NEAR(session.predicted().position.x, base.x + c.serverX, 1e-3f);
    }
    const CorrectionStats& stats = session.corrections();
    EXPECT_EQ(stats.views, 3u);
    EXPECT_EQ(stats.corrections, 3u);
    EXPECT_EQ(stats.jumps, 1u);
    EXPECT_NEAR(stats.largest, 200.0f, 1e-3f);

    // The offset fades: halved in about 0.069 s.
    feedView(view(tick, {base.x + 40, base.y}, 0));
    ASSERT_NEAR(session.errorOffset().x, -90.0f, 1e-3f);  // 130 units, cut to 90
    session.update(0.0693f, ControlState{});
    EXPECT_NEAR(session.errorOffset().x, -45.0f, 0.05f);
}

TEST_F(PlayingSession, ADeadPlayerIsDrawnWhereTheServerHasIt) {
    feedView(view(100, base, 0));
    feedView(view(102, {base.x + 60, base.y}, 0));
    ASSERT_NE(session.errorOffset().x, 0.0f);
    PlayerView dead = view(104, {base.x - 100, base.y}, 0);
    dead.own.alive = 0;
    dead.players[0].flags = 0;
    feedView(dead);
    EXPECT_EQ(session.errorOffset().x, 0.0f);
    EXPECT_EQ(session.predicted().position.x, base.x - 100);
    steps(3, ControlState{1.0f, 0.0f});
    EXPECT_EQ(session.predicted().position.x, base.x - 100);  // no prediction while dead
    EXPECT_EQ(drawn().x, base.x - 100);
    // The next living view sets the prediction exactly, without smoothing.
    feedView(view(106, {base.x + 10, base.y}, 3));
    EXPECT_EQ(session.errorOffset().x, 0.0f);
    EXPECT_EQ(session.predicted().position.x, base.x + 10);
}

TEST_F(PlayingSession, DrawsTheMixOfTheTwoViewsAroundTheRenderTime) {
    // Another player walking 100 units per view; the own player stands still.
    auto withOther = [&](uint32_t tick, float x) {
        PlayerView v = view(tick, base, 0);
        ViewPlayer other;
        other.id = 9;
        other.position = {x, 0.0f};
        other.flags = kPlayerAlive;
        v.players.push_back(other);
        v.projectiles.push_back(ViewProjectile{1, 6, {x, 50.0f}, {600.0f, 0.0f}});
        return v;
    };
    auto otherX = [&] {
        for (const ViewPlayer& p : session.view().players) {
            if (p.id == 9) return p.position.x;
        }
        return -1.0f;
    };
    feedView(withOther(600, 100.0f));
    session.update(0.0f, ControlState{});
    // The render time lies a view delay before the only view: it is drawn unmixed.
    EXPECT_EQ(otherX(), 100.0f);
    EXPECT_EQ(session.view().projectiles[0].position.x, 100.0f);  // no lead yet

    feedView(withOther(602, 200.0f));
    feedView(withOther(604, 300.0f));
    ASSERT_EQ(session.queuedViewCount(), 3u);
    // Move the render time halfway between the second and the third view.
    const double target = 603 * kTick;
    const double now = session.clockOffset() - static_cast<double>(session.viewDelay());
    session.update(static_cast<float>(target - now), ControlState{});
    EXPECT_EQ(session.queuedViewCount(), 2u);  // the oldest is behind the render time
    EXPECT_NEAR(otherX(), 250.0f, 2.0f);
    // Own block and projectiles come from the newest view, projectiles moved ahead by the lead.
    EXPECT_EQ(session.view().tick, 604u);
    const float lead = static_cast<float>(target + session.viewDelay() - 604 * kTick);
    EXPECT_NEAR(session.view().projectiles[0].position.x, 300.0f + 600.0f * std::max(lead, 0.0f), 0.5f);

    // Long after the newest view: drawn as the newest, projectiles at most 0.12 s ahead.
    session.update(1.0f, ControlState{});
    EXPECT_EQ(otherX(), 300.0f);
    EXPECT_NEAR(session.view().projectiles[0].position.x, 300.0f + 72.0f, 1e-3f);
}

TEST_F(PlayingSession, TheOwnPlayerIsDrawnWherePredictionPutsItFacingTheAim) {
    feedView(view(100, base, 0));
    ControlState c;
    c.moveX = 1.0f;
    c.aim = 2.5f;
    steps(3, c);
    // Half a step into the next one: halfway between the prediction before and after the last
    // input.
    session.update(kStepSeconds * 0.5f, c);
    const Vec2 p = drawn();
    EXPECT_NEAR(p.x, base.x + 2.5f * 255.0f * kStepSeconds, 1e-3f);
    EXPECT_EQ(session.view().own.aim, 2.5f);
    ASSERT_EQ(session.view().players.size(), 1u);
    EXPECT_EQ(session.view().players[0].position.x, p.x);
    EXPECT_EQ(session.view().players[0].aim, 2.5f);
    session.update(kStepSeconds * 0.5f, c);  // the fourth step, and no time into the fifth
    EXPECT_NEAR(drawn().x, base.x + 3 * 255.0f * kStepSeconds, 1e-3f);
    EXPECT_NEAR(session.predicted().position.x, base.x + 4 * 255.0f * kStepSeconds, 1e-3f);
}

TEST_F(PlayingSession, ANewLevelStartsOverInPlace) {
    feedView(view(100, base, 0));
    steps(5);
    PlayerView withEvent = view(102, base, 0);
    withEvent.events.push_back(GameEvent{});
    feedView(withEvent);
    LevelMessage next;
    next.levelsStarted = kLevels + 1;
    next.level = 2;
    next.seed = 77;
    next.mapHash = generateLevel(77, 2, GeneratorOptions{}).hash();
    feed(encodeLevel(next));
    EXPECT_EQ(session.state(), RemoteSession::State::Playing);
    EXPECT_EQ(session.queuedViewCount(), 0u);
    EXPECT_EQ(session.pendingInputCount(), 0u);
    EXPECT_TRUE(session.takeEvents().empty());
    EXPECT_EQ(session.level(), 2);
    EXPECT_EQ(session.view().levelsStarted, kLevels + 1);
    // A late view of the old level is dropped; the first of the new one sets the clock.
    feedView(view(104, base, 5));
    EXPECT_EQ(session.queuedViewCount(), 0u);
    steps(2);
    PlayerView fresh = view(20, {session.map().savePoints[0].x, session.map().savePoints[0].y}, 7);
    fresh.levelsStarted = kLevels + 1;
    feedView(fresh);
    EXPECT_EQ(session.queuedViewCount(), 1u);
    EXPECT_NEAR(session.clockOffset(), 20 * kTick - 7 * static_cast<double>(kStepSeconds), 1e-9);
}

// What a hostile server could send within the decoder's limits, with every pending input a
// dash: thousands of enemy bodies around the player, every hazard a pulling breach, the player at
// the edge of the coordinates a view may hold. Prediction replays a bounded amount of work and
// stays within what a view may carry.
TEST(RemotePrediction, AHostileViewCannotMakePredictionRunAway) {
    loopback::UdpSocket quiet;
    RemoteSession session("127.0.0.1", quiet.port(), "Ann", 0, "");
    LevelMessage level;
    level.levelsStarted = 1;
    level.level = 10;  // the breach level: hazards pull
    level.seed = 9;
    level.mapHash = generateLevel(9, 10, GeneratorOptions{}).hash();
    const std::vector<uint8_t> levelBytes = encodeLevel(level);
    session.handleMessage(levelBytes.data(), levelBytes.size());
    ASSERT_EQ(session.state(), RemoteSession::State::Playing);

    const Vec2 edges[] = {{kMaxViewCoordinate, kMaxViewCoordinate}, {-kMaxViewCoordinate, 100.0f}, {400.0f, 400.0f}};
    uint32_t tick = 10;
    for (const Vec2 at : edges) {
        PlayerView v;
        v.levelsStarted = 1;
        v.tick = tick;
        v.own.alive = 1;
        v.own.movement.position = at;
        v.own.movement.drift = {kMaxViewDrift, -kMaxViewDrift};
        v.own.movement.dashTime = kMaxViewDashTime;
        v.own.movement.dashDirection = {1.0f, 0.0f};
        v.own.speedFactor = 4.0f;
        v.own.powerups[kPowerupLongDash] = PowerupLevel{2, 10};
        for (size_t i = 0; i < kMaxViewEnemies; ++i) {
            ViewEnemy e;
            e.id = static_cast<uint16_t>(i + 1);
            e.kind = kBoss;
            e.flags = kEnemySecret;
            e.position = {at.x + static_cast<float>(i % 50) - 25.0f, at.y + static_cast<float>(i / 50) - 40.0f};
            v.enemies.push_back(e);
        }
        for (size_t i = 0; i < kMaxViewHazards; ++i) {
            Hazard h;
            h.id = static_cast<uint16_t>(i + 1);
            h.kind = kBreach;
            h.phase = 1;
            h.room = -1;
            h.position = {at.x + 100.0f, at.y};
            v.hazards.push_back(h);
        }
        // The first view sets the prediction; 180 unacknowledged dashes follow.
        std::vector<uint8_t> bytes = encodeView(v);
        session.handleMessage(bytes.data(), bytes.size());
        ControlState dash;
        dash.moveX = 1.0f;
        for (int i = 0; i < 200; ++i) {
            dash.dash = i % 2 == 0;
            session.update(kStepSeconds, dash);
        }
        ASSERT_EQ(session.pendingInputCount(), 180u);
        v.tick = tick + 2;
        bytes = encodeView(v);
        const auto start = std::chrono::steady_clock::now();
        session.handleMessage(bytes.data(), bytes.size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("replaying 180 inputs against the largest view: %.1f ms\n", seconds * 1000.0);
        tick += 4;

        ASSERT_GT(session.queuedViewCount(), 0u);
        const MoveState& m = session.predicted();
        for (float value : {m.position.x, m.position.y, m.drift.x, m.drift.y, m.dashTime, m.dashCooldown}) {
            EXPECT_TRUE(std::isfinite(value));
        }
        EXPECT_LE(std::fabs(m.position.x), kMaxViewCoordinate);
        EXPECT_LE(std::fabs(m.position.y), kMaxViewCoordinate);
        EXPECT_LE(std::fabs(m.drift.x), kMaxViewDrift);
        EXPECT_LE(std::fabs(m.drift.y), kMaxViewDrift);
        EXPECT_GE(m.dashTime, 0.0f);
        EXPECT_LE(m.dashTime, kMaxViewDashTime);
    }
}
