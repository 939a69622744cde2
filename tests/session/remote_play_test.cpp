// The online session playing for real, in real time, with the bot autopilot at the controls,
// against a small World-backed server over loopback: prediction stays with the server's World,
// levels change under it, and a poor network (loss and delay through a relay) keeps it playing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game_test_server.h"
#include "play_driver.h"
#include "session/remote_session.h"

using namespace vxm;
using loopback::GameTestServer;
using loopback::LossyRelay;
using loopback::PlayDriver;

namespace {

WorldConfig config(uint32_t seed) {
    WorldConfig c;
    c.runSeed = seed;
    return c;
}

// The largest distance between where the client predicted its player after an input and where
// the server's World had that player after applying the same input.
struct PredictionGap {
    std::map<uint32_t, Vec2> server;  // by the sequence of the last input applied

    void record(const World& world, uint16_t id) {
        if (const PlayerState* p = world.findPlayer(id); p != nullptr && p->alive) server[p->lastSequence] = p->position;
    }
    float largest(const std::map<uint32_t, Vec2>& client) const {
        float gap = 0.0f;
        for (const auto& [sequence, position] : server) {
            auto it = client.find(sequence);
            if (sequence == 0 || it == client.end()) continue;
            gap = std::max(gap, std::sqrt(squaredDistance(position, it->second)));
        }
        return gap;
    }
};

// Real time on a loaded test machine is not play time: the runs below go on until they have seen
// what they check, and give up only after this many seconds of real time.
constexpr double kPatienceSeconds = 60.0;

}  // namespace

TEST(RemotePlay, PredictionStaysWithTheServersWorld) {
    GameTestServer server(config(4242));
    RemoteSession session("127.0.0.1", server.port(), "Bot", 0, "");
    PlayDriver driver(session);
    PredictionGap gap;
    const Vec2 savePoint{server.world.map.savePoints[0].x, server.world.map.savePoints[0].y};
    const auto walkedFromSavePoint = [&](const PlayerState& p) {
        return std::sqrt(squaredDistance(p.position, savePoint)) > 200.0f;
    };
    driver.run(
        kPatienceSeconds,
        [&](double dt) {
            server.pump(dt);
            if (session.playerId() != 0) gap.record(server.world, session.playerId());
        },
        [&] {
            const PlayerState* p = session.playerId() != 0 ? server.world.findPlayer(session.playerId()) : nullptr;
            return p != nullptr && p->lastSequence > 200u && session.corrections().views > 100u &&
                   walkedFromSavePoint(*p);
        });
    driver.print("loopback");
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error();
    const PlayerState& p = *server.world.findPlayer(session.playerId());
    EXPECT_GT(p.lastSequence, 200u) << "the server applied the inputs";
    EXPECT_GT(session.corrections().views, 100u) << "views kept coming";
    // The autopilot walked: the player left the save point.
    EXPECT_TRUE(walkedFromSavePoint(p));
    const float largestGap = gap.largest(driver.predicted);
    std::printf("loopback: largest gap between predicted and server position after the same input: %.2f units\n",
                largestGap);
    // Prediction runs the server's movement code on the server's state: it only parts from the
    // server where the World moves the player by other means (enemy bodies, hits).
    EXPECT_LT(largestGap, 40.0f);
    EXPECT_EQ(session.corrections().jumps, 0u);
}

TEST(RemotePlay, FollowsALevelChangeAndChecksItsHash) {
    GameTestServer server(config(77));
    RemoteSession session("127.0.0.1", server.port(), "Bot", 0, "");
    PlayDriver driver(session);
    driver.run(
        kPatienceSeconds, [&](double dt) { server.pump(dt); },
        [&] { return session.state() == RemoteSession::State::Playing && session.queuedViewCount() > 2; });
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error();
    const uint32_t before = session.levelCounter();

    server.startNextLevel();
    driver.run(
        kPatienceSeconds, [&](double dt) { server.pump(dt); },
        [&] { return session.levelCounter() != before && session.queuedViewCount() > 2; });
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error();
    EXPECT_EQ(session.levelCounter(), server.world.levelsStarted);
    EXPECT_EQ(session.level(), 2);
    EXPECT_EQ(session.map().hash(), server.world.map.hash());
    EXPECT_EQ(session.view().levelsStarted, server.world.levelsStarted);

    // A server whose level comes out differently here.
    server.levelFilter = [](LevelMessage& m) { m.mapHash ^= 0x10; };
    server.startNextLevel();
    driver.run(
        kPatienceSeconds, [&](double dt) { server.pump(dt); },
        [&] { return session.status() == static_cast<int>(SessionStatus::Failed); });
    EXPECT_EQ(session.error(), "Level data mismatch - client and server builds differ");
}

TEST(RemotePlay, KeepsPlayingThroughLossAndDelay) {
    GameTestServer server(config(31337));
    LossyRelay relay(server.port(), 99);
    // 5 % of the datagrams lost and 100 ms of delay each way, with a little jitter.
    relay.toServer.loss = relay.toClient.loss = 0.05;
    relay.toServer.delay = relay.toClient.delay = 0.1;
    relay.toServer.jitter = relay.toClient.jitter = 0.01;
    RemoteSession session("127.0.0.1", relay.port(), "Bot", 0, "");
    PlayDriver driver(session);
    PredictionGap gap;
    uint32_t appliedBefore = 0;
    const auto applied = [&] {
        const PlayerState* p = session.playerId() != 0 ? server.world.findPlayer(session.playerId()) : nullptr;
        return p != nullptr ? p->lastSequence : 0u;
    };
    driver.run(
        kPatienceSeconds,
        [&](double dt) {
            relay.pump();
            server.pump(dt);
            relay.pump();
            if (session.playerId() != 0) gap.record(server.world, session.playerId());
            if (driver.figures.seconds < 4.0) appliedBefore = applied();
        },
        [&] {
            return driver.figures.seconds >= 8.0 && relay.lost > 10u && applied() > appliedBefore + 120u &&
                   session.corrections().views > 100u;
        });
    driver.print("5 % loss, 100 ms each way");
    std::printf("5 %% loss, 100 ms each way: %llu datagrams relayed, %llu lost; largest predicted-to-server gap %.2f\n",
                static_cast<unsigned long long>(relay.forwarded), static_cast<unsigned long long>(relay.lost),
                gap.largest(driver.predicted));
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error();
    EXPECT_GT(relay.lost, 10u);
    // Still playing at the end: inputs kept reaching the server and views kept coming.
    const PlayerState& p = *server.world.findPlayer(session.playerId());
    EXPECT_GT(p.lastSequence, appliedBefore + 120u);
    EXPECT_GT(session.corrections().views, 100u) << "views kept coming";
    EXPECT_GE(driver.figures.pingMean(), 180.0f);
    EXPECT_LT(gap.largest(driver.predicted), 60.0f);
}
