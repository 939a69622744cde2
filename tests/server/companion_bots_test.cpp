// Companion bots in a running Server: their names and roles as humans come and go, whom they
// follow, the roster, that a run seed makes the same bots, and that they keep up with a human
// playing through a level over loopback (the bot autopilot playing the human).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/level_generator.h"
#include "live_server.h"
#include "session/autopilot.h"
#include "support/world_digest.h"

using server_test::LiveServer;
using server_test::TestPeer;

namespace {

vxm::ServerOptions withBots(int32_t bots, uint32_t seed = 77) {
    vxm::ServerOptions o = server_test::testOptions();
    o.bots = bots;
    o.world.runSeed = seed;
    return o;
}

std::vector<uint8_t> botRoles(const vxm::Server& server, bool held) {
    std::vector<uint8_t> roles;
    for (const vxm::CompanionBot& bot : server.bots()) {
        const PlayerState* p = server.world().findPlayer(bot.playerId);
        roles.push_back(held ? p->role : p->wantedRole);
    }
    return roles;
}

TEST(CompanionBots, NamesAndTheRolesNobodyWants) {
    const vxm::Server fifteen(withBots(15));
    std::set<std::string> names;
    for (const vxm::CompanionBot& bot : fifteen.bots()) {
        const PlayerState* p = fifteen.world().findPlayer(bot.playerId);
        ASSERT_NE(p, nullptr);
        names.insert(p->name);
        EXPECT_EQ(p->autoLoot, 1);
    }
    EXPECT_EQ(names.size(), 15u);
    EXPECT_EQ(fifteen.world().players.front().name, "Bot Pim");
    EXPECT_EQ(fifteen.world().players.back().name, "Bot Jo");

    const vxm::Server three(withBots(3));
    EXPECT_EQ(botRoles(three, false), (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_EQ(botRoles(three, true), (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_TRUE(vxm::Server(withBots(0)).world().players.empty());
}

using BotsOnline = LiveServer;

TEST_F(BotsOnline, BotsGiveUpTheRolesHumansWant) {
    startServer(withBots(3));
    auto tess = std::make_unique<TestPeer>();
    ASSERT_TRUE(tess->join(port, "Tess", stepping(), 1));
    // The tank bot stepped out before Tess was added, so she was granted the role at once.
    EXPECT_TRUE(logged("Tess joined as TANK (1 online)"));
    EXPECT_EQ(botRoles(*server, true), (std::vector<uint8_t>{2, 0, 0}));
    EXPECT_EQ(botRoles(*server, false), (std::vector<uint8_t>{2, 0, 0}));
    // The roster lists the bots first, with no round trip.
    ASSERT_TRUE(tess->waitFor([&] { return tess->roster() && tess->roster()->entries.size() == 4; }, stepping()));
    const auto roster = *tess->roster();
    EXPECT_EQ(roster.entries[0].name, "Bot Pim");
    EXPECT_EQ(roster.entries[0].role, 2);
    EXPECT_EQ(roster.entries[0].rtt, 0);
    EXPECT_EQ(roster.entries[3].name, "Tess");
    EXPECT_TRUE(logged("Bot Pim is now the DPS"));
    EXPECT_TRUE(logged("Bot Pim is now the HEALER"));

    auto hal = std::make_unique<TestPeer>();
    ASSERT_TRUE(hal->join(port, "Hal", stepping(), 2));
    EXPECT_TRUE(logged("Hal joined as HEALER (2 online)"));
    EXPECT_EQ(botRoles(*server, true), (std::vector<uint8_t>{0, 0, 0}));

    // When the healer leaves, a bot takes the role up again.
    enet_peer_disconnect(hal->peer, 0);
    ASSERT_TRUE(hal->waitFor([&] { return hal->disconnected; }, stepping()));
    EXPECT_EQ(botRoles(*server, true), (std::vector<uint8_t>{2, 0, 0}));
}

// Only humans' wishes keep bots out of a role: were the bots' own wanted roles counted too, the
// tank and healer bots would crowd each other out whenever roles are handed out once (a leave).
TEST_F(BotsOnline, BotsKeepTankAndHealerWhenADpsHumanLeaves) {
    startServer(withBots(3));
    TestPeer ann;
    auto bob = std::make_unique<TestPeer>();
    ASSERT_TRUE(ann.join(port, "Ann", stepping()));
    ASSERT_TRUE(bob->join(port, "Bob", stepping()));
    EXPECT_EQ(botRoles(*server, true), (std::vector<uint8_t>{1, 2, 0}));
    enet_peer_disconnect(bob->peer, 0);
    ASSERT_TRUE(bob->waitFor([&] { return bob->disconnected && server->playingCount() == 1; }, stepping()));
    steps(2);
    EXPECT_EQ(botRoles(*server, false), (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_EQ(botRoles(*server, true), (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_EQ(player(ann).role, 0);
}

TEST_F(BotsOnline, BotsFollowTheNearestLivingHuman) {
    startServer(withBots(1));
    TestPeer ann;
    TestPeer bob;
    ASSERT_TRUE(ann.join(port, "Ann", serviceOnly()));
    ASSERT_TRUE(bob.join(port, "Bob", serviceOnly()));
    PlayerState& bot = *server->world().findPlayer(server->bots()[0].playerId);
    PlayerState& near = player(ann);
    PlayerState& far = player(bob);
    near.position = {bot.position.x + 40.0f, bot.position.y};
    far.position = {bot.position.x + 400.0f, bot.position.y};
    const auto leader = [&] { return server->bots()[0].brain.leaderId; };
    steps(1);
    EXPECT_EQ(leader(), near.id);
    near.alive = 0;
    steps(1);
    EXPECT_EQ(leader(), far.id);
    far.alive = 0;
    near.alive = 0;
    steps(1);
    EXPECT_EQ(leader(), near.id);
    EXPECT_EQ(server->bots()[0].inputSequence, 3u);
}

TEST_F(BotsOnline, TheSameRunSeedMakesTheSameBots) {
    std::vector<uint64_t> digests;
    for (int run = 0; run < 2; ++run) {
        startServer(withBots(3, 4242));
        TestPeer human;
        ASSERT_TRUE(human.join(port, "Human", serviceOnly()));
        std::vector<Vec2> start;
        for (const auto& bot : server->bots()) start.push_back(server->world().findPlayer(bot.playerId)->position);
        // The human walks back and forth; the bots follow and fight what they meet.
        for (uint32_t i = 0; i < 900; ++i) {
            PlayerInput in;
            in.sequence = i + 1;
            in.moveX = (i / 120) % 2 == 0 ? 127 : -127;
            in.moveY = 40;
            server->world().pushInput(human.welcome()->playerId, in);
            steps(1);
        }
        digests.push_back(testing_support::worldDigest(server->world()));
        // They did something in those 15 s: none stood where it began.
        for (size_t i = 0; i < start.size(); ++i) {
            EXPECT_GT(squaredDistance(start[i], server->world().findPlayer(server->bots()[i].playerId)->position), 100.0f);
        }
        server.reset();
    }
    EXPECT_EQ(digests[0], digests[1]);
}

// The human is the bot autopilot, fed by the views it receives over loopback, one step at a time;
// the server runs three companion bots. They should stay with the human all the way to the boss.
TEST_F(BotsOnline, BotsKeepUpWithAHumanThroughALevel) {
    vxm::ServerOptions o = withBots(3, 2026);
    o.snapshotInterval = 1;
    startServer(o);
    TestPeer human;
    ASSERT_TRUE(human.join(port, "Human", serviceOnly()));
    ASSERT_TRUE(human.waitFor([&] { return human.level().has_value(); }, serviceOnly()));
    const vxm::LevelMessage level = *human.level();
    GeneratorOptions options;
    options.alwaysSecret = level.generatorFlags & 1;
    options.neverSecret = (level.generatorFlags >> 1) & 1;
    const TileMap map = generateLevel(level.seed, level.level, options);
    ASSERT_EQ(map.hash(), level.mapHash);
    EXPECT_EQ(botRoles(*server, true), (std::vector<uint8_t>{1, 2, 0}));

    vxm::BotState pilot;
    vxm::PlayerView view;
    uint32_t sequence = 0;
    uint32_t lastTick = 0;
    const uint16_t humanId = human.welcome()->playerId;
    // One step: the server steps, the human reads its view of that step over loopback and answers
    // with the autopilot's input for the next. (ENet may still drop an unreliable input now and
    // then on a busy machine, so two runs need not play out alike; nothing below relies on that.)
    const auto playStep = [&] {
        server->tick(vxm::Server::kStepLength);
        human.waitFor(
            [&] {
                for (auto it = human.inbox.rbegin(); it != human.inbox.rend(); ++it) {
                    if (it->type() != static_cast<uint8_t>(vxm::MessageType::View)) continue;
                    vxm::ByteReader reader = it->reader();
                    vxm::PlayerView v;
                    if (vxm::decodeView(reader, v) && v.tick > lastTick) {
                        view = std::move(v);
                        return true;
                    }
                }
                return false;
            },
            server_test::kNoPump, 2.0);
        human.inbox.clear();
        lastTick = view.tick;
        vxm::InputMessage m;
        PlayerInput in = vxm::botInput(pilot, map, view);
        in.sequence = ++sequence;
        m.inputs.push_back(in);
        human.send(vxm::encodeInput(m), false);
    };
    // Living bots within a distance of the living human, and living bots.
    const auto botsNear = [&](float distance, int& living) {
        const PlayerState* h = server->world().findPlayer(humanId);
        living = 0;
        int near = 0;
        for (const auto& bot : server->bots()) {
            const PlayerState* b = server->world().findPlayer(bot.playerId);
            if (!b->alive || !h->alive) continue;
            ++living;
            if (squaredDistance(b->position, h->position) < distance * distance) ++near;
        }
        return near;
    };

    int near = 0;   // bot steps within 400 units of the human, both alive
    int alive = 0;  // bot steps with the bot and the human alive
    bool arrived = false;
    int step = 0;
    for (; step < 60 * 300 && !arrived; ++step) {
        playStep();
        const PlayerState* h = server->world().findPlayer(humanId);
        ASSERT_NE(h, nullptr);
        arrived = h->alive && map.roomAt(h->position) == map.lastRoom;
        int living = 0;
        near += botsNear(400.0f, living);
        alive += living;
    }
    ASSERT_TRUE(arrived) << "the human never reached the boss room in " << step << " steps";
    const double share = static_cast<double>(near) / std::max(alive, 1);
    std::printf("boss room after %d steps (%.0f s); living bots were within 400 units of the human %.1f %% of the time\n",
                step, step / 60.0, share * 100.0);
    EXPECT_GT(share, 0.85);
    // In the boss room the group gathers: within 20 s there is a moment when every living bot is
    // near the human (a bot that just came back to life at a save point may still be on its way).
    bool gathered = false;
    for (int more = 0; more < 60 * 20 && !gathered; ++more) {
        int living = 0;
        gathered = botsNear(500.0f, living) == living && living > 0;
        if (!gathered) playStep();
    }
    EXPECT_TRUE(gathered);
}

}  // namespace
