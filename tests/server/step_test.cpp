// The fixed steps and what they send, against a Server in this process with real peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/level_generator.h"
#include "live_server.h"

using server_test::LiveServer;
using server_test::TestPeer;

namespace {

using ServerStep = LiveServer;

// Each call to tick(kStep) runs exactly one step, so in the loops below 60 such ticks are 60 steps
// and 180 are three seconds of play.
constexpr double kStep = vxm::Server::kStepLength;

// The tests give each event they push a distinct value, so finding that value in a view tells
// whether that one event was delivered.
bool hasEventValued(const vxm::PlayerView& v, float value) {
    return std::any_of(v.events.begin(), v.events.end(), [value](const GameEvent& e) { return e.value == value; });
}

}  // namespace

TEST_F(ServerStep, TickRunsWholeStepsAndCapsTheCarriedTime) {
    startServer();
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "p", serviceOnly()));
    // The join pumps with serviceOnly(), and no step has run yet, so the counts below start from
    // zero.
    ASSERT_EQ(server->stepCount(), 0u);

    // The step is the float 1/60, a little longer than 1/60: 0.05 s holds two steps, not three.
    server->tick(0.05);
    EXPECT_EQ(server->stepCount(), 2u);
    // 0.05 minus two steps leaves about 0.016666665 carried. That is just short of one kStep, so
    // no third step runs.
    EXPECT_NEAR(server->carried(), 0.05 - 2 * kStep, 1e-12);
    EXPECT_NEAR(server->carried(), 0.016666665, 1e-9);
    // A long pause is caught up only to 0.25 s: 14 steps.
    server->tick(1.0);
    // The carried time 1.016666665 is capped at 0.25 s. Because kStep is slightly over 1/60, 0.25
    // holds 14 whole steps and a remainder, so the total is 2 + 14 = 16.
    EXPECT_EQ(server->stepCount(), 16u);
    // The clock adds up the full time given to tick (0.05 + 1.0), even though the cap dropped most
    // of the second tick's steps. The world tick follows the step count.
    EXPECT_NEAR(server->clock(), 1.05, 1e-12);
    EXPECT_EQ(server->world().tick, 16u);
}

TEST_F(ServerStep, NothingRunsBeforeStartOrWhileNobodyPlays) {
    // The server is built without startServer, so a tick before start leaves even the clock at
    // zero.
    server = std::make_unique<vxm::Server>(server_test::testOptions());
    server->tick(1.0);
    EXPECT_EQ(server->clock(), 0.0);
    startServer();
    // Ten seconds pass with nobody joined. The clock advances, but no step runs and the world tick
    // stays at zero.
    for (int i = 0; i < 40; ++i) server->tick(0.25);
    EXPECT_EQ(server->stepCount(), 0u);
    EXPECT_EQ(server->world().tick, 0u);
    EXPECT_NEAR(server->clock(), 10.0, 1e-9);
}

TEST_F(ServerStep, ViewsEverySnapshotIntervalOnTheUnreliableChannel) {
    // Each interval gets a fresh server started with its own options. 60 is divisible by 1, 2 and
    // 3, so every interval should yield exactly 60 / interval views; for interval 3 that is 20,
    // and 19 is still accepted.
    for (const int interval : {1, 2, 3}) {
        vxm::ServerOptions o = server_test::testOptions();
        o.snapshotInterval = interval;
        startServer(o);
        TestPeer peer;
        ASSERT_TRUE(peer.join(port, "p", serviceOnly()));
        EXPECT_EQ(peer.welcome()->snapshotInterval, interval);
        for (int i = 0; i < 60; ++i) {
            server->tick(kStep);
            peer.service(1);
        }
        // Extra service calls without ticking collect views still in flight after the last step.
        for (int i = 0; i < 20; ++i) peer.service(1);
        const std::vector<vxm::PlayerView> views = peer.views();
        // Views travel unreliably; on loopback at most a stray one may be missing.
        EXPECT_LE(static_cast<int>(views.size()), 60 / interval) << interval;
        EXPECT_GE(static_cast<int>(views.size()), 60 / interval - 1) << interval;
        // Each View in the inbox, not only the decoded ones, must have come on the unreliable
        // channel.
        for (const server_test::Received& r : peer.inbox) {
            if (r.type() == static_cast<uint8_t>(vxm::MessageType::View)) {
                EXPECT_EQ(r.channel, vxm::kUnreliableChannel);
            }
        }
        ASSERT_FALSE(views.empty());
        EXPECT_EQ(views.back().playerId, peer.welcome()->playerId);
        EXPECT_EQ(views.back().tick, server->world().tick);
        // The newest view was made on the current world tick, and its tick is a multiple of the
        // interval, so views go out only on those ticks.
        EXPECT_EQ(views.back().tick % static_cast<uint32_t>(interval), 0u);
    }
}

TEST_F(ServerStep, EventsReachPlayersWithinTheRadiusOrAlways) {
    startServer();
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "p", serviceOnly()));
    const Vec2 at = player(peer).position;
    World& w = server->world();
    // The player's distance to these two explosions is 1149 and 1150, so the reach lies between
    // them. The values equal the distances so each event can be identified.
    w.pushEvent(EventType::Explosion, {at.x + 1149.0f, at.y}, 1149.0f, 0, 0);
    w.pushEvent(EventType::Explosion, {at.x, at.y - 1150.0f}, 1150.0f, 0, 0);
    w.pushEvent(EventType::PlayerDied, {at.x + 5000.0f, at.y}, 5000.0f, 0, 0);     // always sent
    w.pushEvent(EventType::PowerupOffer, {at.x + 5000.0f, at.y}, 5001.0f, 0, 0);  // 28: by distance
    // stepping() is used here because a view only comes from a step. The explosions and deaths
    // were queued on the world directly.
    ASSERT_TRUE(peer.waitFor([&] { return !peer.views().empty(); }, stepping()));
    const vxm::PlayerView v = peer.views().front();
    EXPECT_TRUE(hasEventValued(v, 1149.0f));
    EXPECT_FALSE(hasEventValued(v, 1150.0f));
    EXPECT_TRUE(hasEventValued(v, 5000.0f));
    EXPECT_FALSE(hasEventValued(v, 5001.0f));
    // Each event goes out once: the next views do not repeat it.
    steps(4);
    ASSERT_TRUE(peer.waitFor([&] { return peer.views().size() >= 3; }, serviceOnly()));
    // Views after the first must not carry the 1149 event again.
    for (size_t i = 1; i < peer.views().size(); ++i) EXPECT_FALSE(hasEventValued(peer.views()[i], 1149.0f));
}

TEST_F(ServerStep, AConnectionHoldsAtMost160EventsUntilItsView) {
    startServer();
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "p", serviceOnly()));
    const Vec2 at = player(peer).position;
    // 300 hits are pushed at the player's own position, with values 0 to 299, all before the first
    // view.
    for (int i = 0; i < 300; ++i) server->world().pushEvent(EventType::Hit, at, static_cast<float>(i), 0, 0);
    ASSERT_TRUE(peer.waitFor([&] { return !peer.views().empty(); }, stepping()));
    const vxm::PlayerView v = peer.views().front();
    EXPECT_EQ(v.events.size(), 160u);
    EXPECT_EQ(v.events.front().value, 0.0f);  // the oldest are kept, the rest dropped
}

TEST_F(ServerStep, DestroyedPropsReachEveryoneAndLaterJoiners) {
    startServer();
    TestPeer near;
    TestPeer far;
    ASSERT_TRUE(near.join(port, "near", serviceOnly()));
    ASSERT_TRUE(far.join(port, "far", serviceOnly()));
    World& w = server->world();
    ASSERT_GE(w.map.props.size(), 6u);
    // far is moved 30000 units away, so it receives the prop message even though its event was
    // pushed at near's position.
    player(far).position = Vec2{player(near).position.x + 30000.0f, player(near).position.y};
    const uint32_t levels = w.levelsStarted;
    // Props 5 and 2 are both marked dead, but only prop 5 gets an event. The message below names 5
    // alone.
    w.map.propAlive[5] = 0;
    w.map.propAlive[2] = 0;
    w.pushEvent(EventType::PropDestroyed, player(near).position, 0.0f, 5, 0);
    steps(1);
    for (TestPeer* peer : {&near, &far}) {
        ASSERT_TRUE(peer->waitFor([&] { return peer->count(vxm::MessageType::PropDestroyed) == 1; }, serviceOnly()));
        vxm::PropDestroyedMessage m;
        vxm::ByteReader r = peer->last(vxm::MessageType::PropDestroyed)->reader();
        ASSERT_TRUE(vxm::decodePropDestroyed(r, m));
        EXPECT_EQ(m.levelsStarted, levels);
        EXPECT_EQ(m.prop, 5);
    }
    ASSERT_TRUE(near.waitFor([&] { return near.views().size() >= 2; }, stepping()));
    // The destruction travels as its own message, never as an event inside a view.
    for (const vxm::PlayerView& v : near.views()) {
        for (const GameEvent& e : v.events) EXPECT_NE(e.type, static_cast<uint8_t>(EventType::PropDestroyed));
    }

    TestPeer late;
    ASSERT_TRUE(late.join(port, "late", serviceOnly()));
    ASSERT_TRUE(late.waitFor([&] { return late.level().has_value(); }, serviceOnly()));
    // The late joiner's level lists prop 2 too, which never had an event, so the list comes from
    // the map's alive flags. Here it is in ascending order.
    EXPECT_EQ(late.level()->destroyedProps, (std::vector<uint16_t>{2, 5}));
}

TEST_F(ServerStep, ALevelChangeSendsTheLevelBeforeItsViews) {
    vxm::ServerOptions o = server_test::testOptions();
    // alwaysSecret = 1 comes back as generatorFlags 1. The regeneration below passes the same 1 in
    // GeneratorOptions.
    o.world.options.alwaysSecret = 1;
    startServer(o);
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "p", serviceOnly()));
    ASSERT_TRUE(peer.waitFor([&] { return peer.level().has_value(); }, serviceOnly()));
    const vxm::LevelMessage first = *peer.level();
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.generatorFlags, 1);

    World& w = server->world();
    // Setting the level state and timer this way makes the next step start level 2, as the log
    // line confirms.
    w.levelState = 1;
    w.levelTimer = 0.001f;
    steps(1);
    EXPECT_TRUE(logged("Level 2 started"));
    ASSERT_TRUE(peer.waitFor([&] { return peer.count(vxm::MessageType::Level) == 2; }, stepping()));
    const vxm::LevelMessage second = *peer.level();
    EXPECT_EQ(second.levelsStarted, first.levelsStarted + 1);
    EXPECT_EQ(second.level, 2);
    // A fresh level carries no destroyed props from the last one.
    EXPECT_TRUE(second.destroyedProps.empty());
    // The client regenerates the level from the message and must reach the server's map.
    const TileMap regenerated = generateLevel(second.seed, second.level, GeneratorOptions{1, 0});
    EXPECT_EQ(regenerated.hash(), second.mapHash);
    EXPECT_NE(second.mapHash, first.mapHash);

    // This wait guarantees that a level-2 view is in the inbox. Without it, firstNewView would
    // keep its "not found" value of inbox.size() and the final check would pass on nothing.
    ASSERT_TRUE(peer.waitFor([&] { return peer.views().size() >= 2 && peer.views().back().level == 2; }, stepping()));
    size_t levelAt = 0;
    size_t firstNewView = peer.inbox.size();
    for (size_t i = 0; i < peer.inbox.size(); ++i) {
        const server_test::Received& r = peer.inbox[i];
        // levelAt ends on the last Level message, which is the level-2 one because two have
        // arrived.
        if (r.type() == static_cast<uint8_t>(vxm::MessageType::Level)) levelAt = i;
        if (r.type() == static_cast<uint8_t>(vxm::MessageType::View) && firstNewView == peer.inbox.size()) {
            vxm::ByteReader reader = r.reader();
            vxm::PlayerView v;
            if (vxm::decodeView(reader, v) && v.level == 2) firstNewView = i;
        }
    }
    EXPECT_LT(levelAt, firstNewView);
}

TEST_F(ServerStep, RosterGoesOutOnChangesNeverTwiceTheSame) {
    startServer();
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "Rita", serviceOnly()));
    ASSERT_TRUE(peer.waitFor([&] { return peer.roster().has_value(); }, stepping()));
    // The only player's entry comes first. Role 0 is the role the join asked for by default.
    const vxm::RosterEntry mine = peer.roster()->entries.at(0);
    EXPECT_EQ(mine.name, "Rita");
    EXPECT_EQ(mine.id, peer.welcome()->playerId);
    EXPECT_EQ(mine.role, 0);

    // Changing the role sends a new roster and logs the player's name with the role.
    server->world().setRole(player(peer), 2);
    ASSERT_TRUE(peer.waitFor([&] { return peer.roster()->entries.at(0).role == 2; }, stepping()));
    EXPECT_TRUE(logged("Rita is now the HEALER"));

    // Three seconds of play: the roster is looked at once a second and goes out only when its
    // bytes changed (here only the round trip can change).
    const size_t before = peer.count(vxm::MessageType::Roster);
    for (int i = 0; i < 180; ++i) {
        server->tick(kStep);
        peer.service(0);
    }
    for (int i = 0; i < 20; ++i) peer.service(1);
    // The roster is checked once per second of the 180 steps, so at most three more go out.
    EXPECT_LE(peer.count(vxm::MessageType::Roster) - before, 3u);
    const std::vector<uint8_t>* previous = nullptr;
    // previous points into the inbox, which does not change during this loop, so the pointer stays
    // valid.
    for (const server_test::Received& r : peer.inbox) {
        if (r.type() != static_cast<uint8_t>(vxm::MessageType::Roster)) continue;
        if (previous != nullptr) {
            // Every Roster message must differ byte for byte from the one sent before it.
            EXPECT_NE(*previous, r.bytes);
        }
        previous = &r.bytes;
    }
}

TEST_F(ServerStep, NoticeReachesJoinedPlayersAndLateJoinersWithTheCountdown) {
    startServer();
    TestPeer early;
    ASSERT_TRUE(early.join(port, "early", serviceOnly()));
    EXPECT_FALSE(early.notice().has_value());  // no notice, nothing sent at the join

    // The tab and the run of spaces are each cut to one space, in the log and in the text sent to
    // clients.
    server->setNotice("Restart\tfor   the update", 600.0);
    EXPECT_TRUE(logged("Notice: Restart for the update (shutting down in 600 s)"));
    ASSERT_TRUE(early.waitFor([&] { return early.notice().has_value(); }, serviceOnly()));
    EXPECT_EQ(early.notice()->text, "Restart for the update");
    EXPECT_EQ(early.notice()->seconds, 600);

    // 100 seconds of clock pass before the late join, so the countdown it gets has dropped from
    // 600 to 500.
    server->tick(100.0);
    TestPeer late;
    ASSERT_TRUE(late.join(port, "late", serviceOnly()));
    ASSERT_TRUE(late.waitFor([&] { return late.notice().has_value(); }, serviceOnly()));
    EXPECT_EQ(late.notice()->seconds, 500);

    // A cleared notice is sent too, so clients take theirs down.
    server->setNotice("", 0.0);
    EXPECT_TRUE(logged("Notice cleared"));
    ASSERT_TRUE(late.waitFor([&] { return late.notice()->seconds == 0; }, serviceOnly()));
    EXPECT_EQ(late.notice()->text, "");

    // A stop announced without a message; the countdown caps at the u16's largest value.
    server->setNotice("", 100000.0);
    EXPECT_TRUE(logged("Notice: (none) (shutting down in 100000 s)"));
    // 100000 seconds does not fit the field, so it is sent as 65535.
    ASSERT_TRUE(late.waitFor([&] { return late.notice()->seconds == 65535; }, serviceOnly()));
    // A stop already past counts as a second away.
    server->setNotice("soon", 1.0);
    server->tick(5.0);
    vxm::NoticeMessage m;
    // The message is read from the server directly, after the stop time has passed by four
    // seconds.
    const std::vector<uint8_t> bytes = server->noticeMessage();
    vxm::ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(vxm::decodeNotice(reader, m));
    EXPECT_EQ(m.seconds, 1);
}
