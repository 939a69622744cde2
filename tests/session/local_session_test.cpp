// The single-player session: how frames become fixed steps, what each step's input carries, what
// pausing holds back, how commands and events reach the client, the mixed view, and that the
// whole game replays identically from the same controls.
#include "session/local_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/random.h"
#include "session/view_builder.h"
#include "session/view_codec.h"
#include "support/test_support.h"
#include "support/world_digest.h"

using namespace vxm;

namespace {

WorldConfig testConfig(uint32_t seed = 20261216u) {
    WorldConfig config;
    config.runSeed = seed;
    return config;
}

const PlayerState& localPlayer(const LocalSession& s) { return *s.world().findPlayer(s.playerId()); }

int countEvents(const std::vector<GameEvent>& events, EventType type) {
    int n = 0;
    for (const GameEvent& e : events) n += e.type == static_cast<uint8_t>(type) ? 1 : 0;
    return n;
}

}  // namespace

TEST(LocalSession, StartsWithTheLocalPlayerAndAZeroRoster) {
    WorldConfig config = testConfig();
    config.bagPrices = 1;
    LocalSession s(config, "   ");
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Playing));
    EXPECT_TRUE(s.isLocal());
    EXPECT_TRUE(s.error().empty());
    EXPECT_TRUE(s.notice().empty());
    EXPECT_EQ(s.ping(), 0.0f);
    EXPECT_EQ(s.shutdownSeconds(), -1.0f);
    EXPECT_EQ(s.requestedRole(), 0);
    EXPECT_EQ(s.bagPriceOption(), 1);
    EXPECT_EQ(s.level(), 1);
    EXPECT_EQ(s.levelCounter(), 1u);
    EXPECT_EQ(&s.map(), &s.world().map);
    ASSERT_NE(s.playerId(), 0);
    EXPECT_EQ(localPlayer(s).name, "Player");  // a name of spaces only

    ASSERT_EQ(s.roster().size(), 1u);
    EXPECT_EQ(s.roster()[0], RosterEntry{});
    EXPECT_EQ(s.view().playerId, s.playerId());
    EXPECT_EQ(s.view().tick, 0u);
    EXPECT_EQ(encodeView(s.view()), encodeView(makePlayerView(s.world(), s.playerId())));

    // A frame shorter than a step runs nothing and shows the first view mixed with itself.
    s.update(0.01f, ControlState{});
    EXPECT_EQ(s.world().tick, 0u);
    EXPECT_EQ(encodeView(s.view()), encodeView(makePlayerView(s.world(), s.playerId())));
    ASSERT_EQ(s.roster().size(), 1u);
    EXPECT_EQ(s.roster()[0].id, s.playerId());
    EXPECT_EQ(s.roster()[0].name, "Player");
    EXPECT_EQ(s.roster()[0].colour, localPlayer(s).colour);
    EXPECT_EQ(s.roster()[0].rtt, 0);
}

TEST(LocalSession, FramesBecomeWholeFixedSteps) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        uint32_t steps;
    };
    const Case cases[] = {
        {"short frame", {0.01f}, 0},
        {"three short frames", {0.006f, 0.006f, 0.006f}, 1},
        {"two short frames", {0.006f, 0.006f}, 0},
        {"a thirtieth", {1.0f / 30.0f}, 2},
        {"a long frame is capped", {1.0f}, 15},
        {"two long frames", {1.0f, 0.3f}, 30},
        {"zero and negative frames add nothing", {0.0f, -1.0f, NAN}, 0},
        {"a second of sixtieths", std::vector<float>(60, 1.0f / 60.0f), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSession s(testConfig(), "Solo");
        for (float dt : c.frames) s.update(dt, ControlState{});
        EXPECT_EQ(s.world().tick, c.steps);
        EXPECT_EQ(s.view().tick, c.steps);
        EXPECT_EQ(s.view().own.lastSequence, c.steps);  // one numbered input per step, from 1
    }
}

TEST(LocalSession, AStepAfterThreeShortFramesComesAtTheThird) {
    LocalSession s(testConfig(), "Solo");
    s.update(0.006f, ControlState{});
    s.update(0.006f, ControlState{});
    EXPECT_EQ(s.world().tick, 0u);
    s.update(0.006f, ControlState{});
    EXPECT_EQ(s.world().tick, 1u);
    EXPECT_EQ(localPlayer(s).lastSequence, 1u);
}

TEST(LocalSession, PressesReachTheFirstStepThatFollowsAndOnlyThatOne) {
    LocalSession s(testConfig(), "Solo");
    ControlState press;
    press.dash = true;
    press.moveX = 1.0f;
    press.weapon = 3;
    s.update(0.005f, press);  // no step: the press waits
    EXPECT_EQ(s.world().tick, 0u);

    ControlState hold;
    hold.moveX = 1.0f;
    s.update(0.05f, hold);  // three steps; only the first carries the dash and the weapon
    EXPECT_EQ(s.world().tick, 3u);
    const std::vector<GameEvent> events = s.takeEvents();
    EXPECT_EQ(countEvents(events, EventType::Dash), 1);
    EXPECT_EQ(localPlayer(s).lastInput.buttons & kButtonDash, 0);
    EXPECT_EQ(localPlayer(s).lastInput.choice, 255);
    EXPECT_EQ(localPlayer(s).lastSequence, 3u);

    // A weapon asked for in one frame goes with the next step only.
    LocalSession w(testConfig(), "Solo");
    ControlState pick;
    pick.weapon = 3;
    w.update(kStepSeconds, pick);
    EXPECT_EQ(localPlayer(w).lastInput.choice, 3);
    w.update(kStepSeconds, ControlState{});
    EXPECT_EQ(localPlayer(w).lastInput.choice, 255);

    // Fire held across a frame of several steps is sent with each of them.
    ControlState fire;
    fire.fire = true;
    w.update(0.04f, fire);
    EXPECT_EQ(localPlayer(w).lastInput.buttons & kButtonFire, kButtonFire);
}

TEST(LocalSession, PauseFreezesTheWorldKeepsCarriedTimeAndDropsPresses) {
    LocalSession s(testConfig(), "Solo");
    s.update(0.01f, ControlState{});  // carries 0.01
    s.setPaused(true);
    ControlState press;
    press.dash = true;
    press.ability = true;
    press.weapon = 2;
    press.moveY = 1.0f;
    s.update(1.0f, press);
    EXPECT_EQ(s.world().tick, 0u);
    EXPECT_TRUE(s.takeEvents().empty());
    EXPECT_EQ(s.roster()[0].id, s.playerId());  // refreshed while paused

    s.setPaused(false);
    ControlState move;
    move.moveY = 1.0f;
    s.update(0.01f, move);  // 0.01 carried from before the pause + 0.01
    EXPECT_EQ(s.world().tick, 1u);
    EXPECT_EQ(localPlayer(s).lastInput.buttons, 0);
    EXPECT_EQ(localPlayer(s).lastInput.choice, 255);
    EXPECT_EQ(countEvents(s.takeEvents(), EventType::Dash), 0);
}

TEST(LocalSession, EventsArriveInOrderAndAreTakenOnce) {
    LocalSession s(testConfig(), "Solo");
    // Joining happened before the first step; it is reported with that step's events, first.
    s.update(kStepSeconds, ControlState{});
    std::vector<GameEvent> events = s.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].type, static_cast<uint8_t>(EventType::PlayerAppeared));
    EXPECT_EQ(events[0].b, s.playerId());
    EXPECT_TRUE(s.takeEvents().empty());

    // Dash events of separate steps, gathered over several frames, come out oldest first.
    ControlState dash;
    dash.dash = true;
    dash.moveX = 1.0f;
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        s.update(kStepSeconds, dash);
        xs.push_back(localPlayer(s).position.x);
        for (int j = 0; j < 5; ++j) s.update(0.25f, ControlState{});  // the dash recharges
    }
    events = s.takeEvents();
    std::vector<float> dashX;
    for (const GameEvent& e : events) {
        if (e.type == static_cast<uint8_t>(EventType::Dash)) dashX.push_back(e.x);
    }
    EXPECT_EQ(dashX, xs);
}

TEST(LocalSession, CommandsHandTheirEventsOverAtOnceAndRefreshTheNextView) {
    LocalSession s(testConfig(), "Solo");
    s.update(kStepSeconds, ControlState{});
    s.takeEvents();

    // Whatever the World reports while a command runs is available without another step.
    s.world().pushEvent(EventType::BagFull, {1.0f, 2.0f}, 0.0f, 0, s.playerId());
    s.world().findPlayer(s.playerId())->coins = 77;
    s.command(200, 0, 0);  // a kind the World ignores, so only the event above comes out
    const std::vector<GameEvent> events = s.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, static_cast<uint8_t>(EventType::BagFull));
    EXPECT_EQ(s.view().own.coins, 0);  // the drawn view holds until the next update
    s.update(0.0f, ControlState{});
    EXPECT_EQ(s.world().tick, 1u);
    EXPECT_EQ(s.view().own.coins, 77);

    // A real one: taking a powerup from an open offer reports it and shows in the next view.
    PlayerState& p = *s.world().findPlayer(s.playerId());
    p.offer[0] = PowerupChoice{0, 0, 1};
    s.command(7, 0, 0);
    const std::vector<GameEvent> taken = s.takeEvents();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().type, static_cast<uint8_t>(EventType::ActionUsed));
    EXPECT_EQ(taken.back().a, 8);
    EXPECT_EQ(s.view().own.powerups[0].level, 0);
    s.update(0.0f, ControlState{});
    EXPECT_EQ(s.world().tick, 1u);
    EXPECT_EQ(s.view().own.powerups[0].level, 1);
}

TEST(LocalSession, TheViewMixesTheLastTwoStepsByTheLeftoverFraction) {
    LocalSession s(testConfig(), "Solo");
    ControlState right;
    right.moveX = 1.0f;
    s.update(kStepSeconds * 3.0f, right);  // get moving
    const float before = localPlayer(s).position.x;
    s.update(kStepSeconds * 1.5f, right);  // one more step and half of the next
    const float after = localPlayer(s).position.x;
    ASSERT_GT(after, before);
    const float shown = s.view().own.movement.position.x;
    EXPECT_GT(shown, before);
    EXPECT_LT(shown, after);
    EXPECT_NEAR((shown - before) / (after - before), 0.5f, 0.01f);
    EXPECT_EQ(s.view().players.at(0).position.x, shown);
}

namespace {

// Feeds a session's output into a digest: every event, and the drawn view as it travels.
void addEvents(testing_support::Digest& d, const std::vector<GameEvent>& events) {
    for (const GameEvent& e : events) testing_support::addToDigest(d, e);
}

void addView(testing_support::Digest& d, const PlayerView& v) {
    const std::vector<uint8_t> bytes = encodeView(v);
    d.bytes(bytes.data(), bytes.size());
    d.add(v.own.aim);  // the wire form quantises angles
    for (const ViewPlayer& p : v.players) d.add(p.aim);
}

// Controls held through one stretch of play: toward the nearest enemy in the open, shooting at
// it, else along the longest free line. They are read from the view and the map, which both runs
// of the replay test share at the start of every stretch.
ControlState stretchControls(uint32_t stretch, const PlayerView& view, const TileMap& map) {
    const Vec2 me = view.own.movement.position;
    float best = 0.0f;
    const ViewEnemy* target = nullptr;
    for (const ViewEnemy& e : view.enemies) {
        const float dx = e.position.x - me.x;
        const float dy = e.position.y - me.y;
        const float d = dx * dx + dy * dy;
        if ((target == nullptr || d < best) && !map.rayCast(me, e.position, nullptr, true)) {
            best = d;
            target = &e;
        }
    }
    float angle = 0.0f;
    if (target != nullptr) {
        angle = std::atan2(target->position.y - me.y, target->position.x - me.x);
    } else {
        float longest = -1.0f;
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(stretch) * 2.3f + static_cast<float>(i) * 0.3926991f;
            const Vec2 end{me.x + std::cos(a) * 600.0f, me.y + std::sin(a) * 600.0f};
            RayHit hit;
            const float free = map.rayCast(me, end, &hit, true) ? hit.fraction : 1.0f;
            if (free > longest) {
                longest = free;
                angle = a;
            }
        }
    }
    ControlState c;
    c.moveX = std::cos(angle);
    c.moveY = std::sin(angle);
    c.aim = angle;
    c.fire = target != nullptr || stretch % 3 == 0;
    c.aimDistance = target != nullptr ? std::sqrt(best) : 200.0f;
    return c;
}

struct Record {
    std::vector<uint32_t> ticks;     // the step count at the end of each stretch
    std::vector<uint64_t> hitches;   // the shown view, the events and the World after each hitch
    uint64_t everyFrame = 0;         // every frame's view and events
};

// Plays `stretches` stretches of held controls. Within a stretch the frames are drawn from the
// frame-time generator; when `targets` is given, the stretch instead runs short frames until it
// reaches the target step count. Each stretch ends with a hitch, a frame far over the cap that
// carries presses: it leaves the same carried time whatever came before, so two runs that agree
// on the steps show the same mixed view after it.
Record play(uint64_t frameSeed, uint32_t stretches, const std::vector<uint32_t>* targets) {
    LocalSession s(testConfig(), "Digest");
    Pcg32 frames(frameSeed, 7u);
    testing_support::Digest all;
    Record record;
    for (uint32_t k = 0; k < stretches; ++k) {
        const ControlState held = stretchControls(k, s.view(), s.map());
        auto frame = [&](float dt, const ControlState& c) {
            s.update(dt, c);
            const std::vector<GameEvent> events = s.takeEvents();
            addEvents(all, events);
            addView(all, s.view());
            return events;
        };
        if (targets == nullptr) {
            for (int i = 0; i < 30; ++i) frame(frames.nextFloat(0.002f, 0.062f), held);
        } else {
            while (s.world().tick < (*targets)[k]) frame(frames.nextFloat(0.003f, 0.016f), held);
        }
        record.ticks.push_back(s.world().tick);

        ControlState hitch = held;
        hitch.dash = k % 2 == 0;
        hitch.ability = k % 4 == 1;
        hitch.weapon = static_cast<int32_t>(k % 9) - 1;
        testing_support::Digest d;
        addEvents(d, frame(0.5f, hitch));
        addView(d, s.view());
        d.add(testing_support::worldDigest(s.world()));
        record.hitches.push_back(d.value());
    }
    record.everyFrame = all.value();

    return record;
}

}  // namespace

TEST(LocalSessionReplay, SameControlsGiveTheSameGameWhateverTheFrameTimes) {
    constexpr uint32_t kStretches = 40;
    const Record first = play(1, kStretches, nullptr);
    const Record again = play(1, kStretches, nullptr);
    EXPECT_EQ(again.everyFrame, first.everyFrame);
    EXPECT_EQ(again.hitches, first.hitches);

    // The same steps reached through quite different frames.
    const Record other = play(2, kStretches, &first.ticks);
    EXPECT_EQ(other.ticks, first.ticks);
    EXPECT_EQ(other.hitches, first.hitches);
    EXPECT_NE(other.everyFrame, first.everyFrame);  // the frames in between were drawn differently
    EXPECT_GT(first.ticks.back(), 1000u);

    // Recorded from this build: a changed value means the game no longer plays as it did.
    EXPECT_EQ(first.everyFrame, 0x8c2054640af272f9ULL) << std::hex << first.everyFrame;
}
