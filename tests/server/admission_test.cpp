// Admission through real ENet peers on loopback, against a Server in this process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live_server.h"

using server_test::LiveServer;
using server_test::TestPeer;

namespace {

using Admission = LiveServer;

std::vector<uint8_t> rawHello(uint16_t protocol, const std::string& name) {
    vxm::ByteWriter w = vxm::beginMessage(vxm::MessageType::Hello);
    w.putU16(protocol);
    w.putString(name);
    return std::move(w.bytes);
}

}  // namespace

// Each case joins a fresh peer, sends one hello that must be refused, and checks both the Reject
// the peer receives and the single log line the refusal adds.
TEST_F(Admission, VersionMismatchIsRefusedWithTheServersVersion) {
    startServer();
    struct Case {
        std::vector<uint8_t> hello;
        std::string reason;
        std::string logLine;  // the operator's side, with the client's text as cut and sanitised
    };
    // The version string matches the server's, but protocol 19 differs from the server's 20, so
    // this hello is still refused; the reason then reads 0.4.0 on both sides.
    vxm::HelloMessage older;
    older.protocol = 19;
    older.name = "old";
    older.version = "0.4.0";
    vxm::HelloMessage newer;
    newer.name = "new";
    // The first 24 bytes end at "long-buil"; in the expected texts the tab and the control byte
    // come out as a single space.
    newer.version = "0.5.0-preview\t\x01long-build-tag-0123456789";  // 40 bytes, cut to 24, then sanitised
    const Case cases[] = {
        {vxm::encodeHello(older), "The server runs version 0.4.0 of the game, and this is 0.4.0.",
         "Refused a join: game version 0.4.0 (protocol 19), the server runs 0.4.0 (protocol 20)"},
        {vxm::encodeHello(newer), "The server runs version 0.4.0 of the game, and this is 0.5.0-preview long-buil.",
         "Refused a join: game version 0.5.0-preview long-buil (protocol 20), the server runs 0.4.0 (protocol 20)"},
        // A hello that ends after the name has no version at all.
        {rawHello(20, "bare"), "This game is out of date: the server runs version 0.4.0. Update the game to play.",
         "Refused a join: no game version (protocol 20), the server runs 0.4.0 (protocol 20)"},
    };
    for (const Case& c : cases) {
        // Only the log lines added during this case are compared, and there must be exactly one,
        // so a refusal that logs twice or not at all fails.
        const size_t logBefore = log.size();
        TestPeer peer;
        // A peer first obtains a cookie and then connects with it; the join is only possible once
        // both steps succeed.
        const auto cookie = peer.requestCookie(port, serviceOnly());
        ASSERT_TRUE(cookie && peer.connect(port, *cookie, serviceOnly()));
        peer.send(c.hello);
        ASSERT_TRUE(peer.waitFor([&] { return peer.disconnected; }, serviceOnly())) << c.reason;
        ASSERT_TRUE(peer.reject().has_value());
        EXPECT_EQ(peer.reject()->reason, c.reason);
        EXPECT_TRUE(peer.reject()->versionMismatch);
        EXPECT_EQ(peer.reject()->serverVersion, "0.4.0");
        // The refusal's text travels in the Reject message, so the disconnect itself carries 0.
        EXPECT_EQ(peer.disconnectData, 0u);
        EXPECT_FALSE(peer.welcome().has_value());
        // The cast turns the size into a signed iterator offset.
        EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<long>(logBefore), log.end()),
                  std::vector<std::string>{c.logLine});
    }
    // No refused peer ever became a player or entered the World.
    EXPECT_EQ(server->playingCount(), 0);
    EXPECT_TRUE(server->world().players.empty());
}

TEST_F(Admission, OnlyTheFirstHelloThatDecodesCounts) {
    startServer();
    // A hello cut short is ignored, and a good one after it is still heard.
    TestPeer late;
    auto cookie = late.requestCookie(port, serviceOnly());
    ASSERT_TRUE(cookie && late.connect(port, *cookie, serviceOnly()));
    // Two bytes are too short to decode as a hello, so the server ignores them and still answers
    // the proper hello sent next.
    late.send({1, 20});
    late.hello("late");
    ASSERT_TRUE(late.waitFor([&] { return late.welcome().has_value(); }, serviceOnly()));

    // After a refusal a second, good hello changes nothing.
    TestPeer refused;
    cookie = refused.requestCookie(port, serviceOnly());
    ASSERT_TRUE(cookie && refused.connect(port, *cookie, serviceOnly()));
    // Version 9.9.9 is refused; the good hello queued right behind it must not undo that refusal
    // or bring a Welcome.
    refused.hello("x", 0, "9.9.9");
    refused.hello("x");
    ASSERT_TRUE(refused.waitFor([&] { return refused.disconnected; }, serviceOnly()));
    EXPECT_EQ(refused.count(vxm::MessageType::Reject), 1u);
    EXPECT_FALSE(refused.welcome().has_value());
    // Only `late` is playing, which shows the refused peer never got in.
    EXPECT_EQ(server->playingCount(), 1);
}

// The limit counts human players only, so with one joined and a maximum of 1 the next human is
// refused.
TEST_F(Admission, ServerIsFullCountsHumansOnly) {
    vxm::ServerOptions o = server_test::testOptions();
    o.maxPlayers = 1;
    startServer(o);
    // Held by pointer so it can be destroyed once its disconnect has gone through, freeing the
    // slot.
    auto first = std::make_unique<TestPeer>();
    ASSERT_TRUE(first->join(port, "first", serviceOnly()));

    TestPeer second;
    const auto cookie = second.requestCookie(port, serviceOnly());
    ASSERT_TRUE(cookie && second.connect(port, *cookie, serviceOnly()));
    second.hello("second");
    ASSERT_TRUE(second.waitFor([&] { return second.disconnected; }, serviceOnly()));
    ASSERT_TRUE(second.reject().has_value());
    EXPECT_EQ(second.reject()->reason, "Server is full");
    EXPECT_FALSE(second.reject()->versionMismatch);
    // The server version is filled in only for version refusals; here it stays empty.
    EXPECT_EQ(second.reject()->serverVersion, "");
    EXPECT_EQ(second.disconnectData, 0u);
    EXPECT_EQ(log.back(), "Refused a join: the server is full (--max-players 1)");

    // Once the first has gone there is room again.
    enet_peer_disconnect(first->peer, 0);
    ASSERT_TRUE(first->waitFor([&] { return first->disconnected; }, serviceOnly()));
    first.reset();
    // The leave is logged with the new count of 0, and after that a third player fits.
    EXPECT_TRUE(logged("first left (0 online)"));
    TestPeer third;
    EXPECT_TRUE(third.join(port, "third", serviceOnly()));
}

// Names are trimmed of spaces and control bytes, cut to 16 characters, made unique with a "#n"
// suffix, and replaced by "Player" when empty.
TEST_F(Admission, NamesAreSanitisedAndMadeUnique) {
    startServer();
    struct Case {
        std::string asked;
        std::string given;
    };
    // The 19-character name is first cut to the 16 already taken; the "#2" then costs two more
    // characters, so it becomes 14 plus "#2" and stays 16 long.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"  Ann\x07", "Ann#2"},
        {"Ann", "Ann#3"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMN#2"},
        {"", "Player"},
    };
    // Every peer stays connected to the end, so each earlier name is still taken when the next one
    // joins.
    std::vector<std::unique_ptr<TestPeer>> peers;
    for (const Case& c : cases) {
        peers.push_back(std::make_unique<TestPeer>());
        ASSERT_TRUE(peers.back()->join(port, c.asked, serviceOnly())) << c.asked;
        EXPECT_EQ(player(*peers.back()).name, c.given);
    }
    EXPECT_TRUE(logged("Ann#3 joined as DPS (3 online)"));
    EXPECT_TRUE(logged("Player joined as DPS (6 online)"));
}

TEST_F(Admission, RolesAtJoinAndWhenAPlayerLeaves) {
    startServer();
    auto tank = std::make_unique<TestPeer>();
    // The last argument asks for a role: 1 is TANK. With the tank slot taken, Wade is given DPS
    // (role 0) and waits.
    ASSERT_TRUE(tank->join(port, "Tess", serviceOnly(), 1));
    EXPECT_TRUE(logged("Tess joined as TANK (1 online)"));
    TestPeer waiting;
    ASSERT_TRUE(waiting.join(port, "Wade", serviceOnly(), 1));
    EXPECT_TRUE(logged("Wade joined as DPS (waiting for a TANK slot) (2 online)"));
    EXPECT_EQ(player(waiting).role, 0);

    // When the tank leaves, the waiting player takes the role; the log and the roster follow at the
    // next step.
    const uint16_t waitingId = waiting.welcome()->playerId;
    enet_peer_disconnect(tank->peer, 0);
    ASSERT_TRUE(tank->waitFor([&] { return tank->disconnected; }, serviceOnly()));
    tank.reset();
    EXPECT_TRUE(logged("Tess left (1 online)"));
    // The World hands over the role at once, while the log line and the roster only follow at the
    // next step, hence the wait with stepping() below.
    EXPECT_EQ(server->world().findPlayer(waitingId)->role, 1);
    ASSERT_TRUE(waiting.waitFor(
        [&] {
            const auto r = waiting.roster();
            return r && r->entries.size() == 1 && r->entries[0].role == 1;
        },
        stepping()));
    EXPECT_TRUE(logged("Wade is now the TANK"));
    EXPECT_EQ(server->connections().size(), 1u);
}

// A connection queues only inputs whose sequence is newer than the last one it accepted.
TEST_F(Admission, InputsApplyOnlyNewerSequences) {
    startServer();
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "p", serviceOnly()));
    const auto sendInputs = [&](std::vector<uint32_t> sequences) {
        vxm::InputMessage m;
        for (uint32_t s : sequences) {
            PlayerInput in;
            in.sequence = s;
            m.inputs.push_back(in);
        }
        peer.send(vxm::encodeInput(m), false);
    };
    const auto queued = [&] {
        std::vector<uint32_t> out;
        for (const PlayerInput& in : player(peer).inputs) out.push_back(in.sequence);
        return out;
    };

    // 5 and 6 are queued; of the next pair, 6 repeats and 4 is older, so neither is added.
    sendInputs({5, 6});
    sendInputs({6, 4});
    // Five inputs in one message are more than a client ever sends: all of them are dropped.
    vxm::ByteWriter five = vxm::beginMessage(vxm::MessageType::Input);
    // The count byte says five inputs, more than the server accepts in one message, so the whole
    // message is dropped and sequences 100 to 104 never appear.
    five.putU8(5);
    for (int i = 0; i < 5; ++i) {
        PlayerInput in;
        in.sequence = 100 + i;
        vxm::writePlayerInput(five, in);
    }
    peer.send(five.bytes, false);
    sendInputs({7});
    // Inputs go unreliably, so the test waits until 7 has been queued before checking the order.
    ASSERT_TRUE(peer.waitFor([&] { return queued().size() >= 3; }, serviceOnly()));
    EXPECT_EQ(queued(), (std::vector<uint32_t>{5, 6, 7}));

    // Sequences wrap at 32 bits: after the last value, 0 is newer.
    connection(0).lastInputSequence = 0xFFFFFFFFu;
    sendInputs({0xFFFFFFFEu, 0});
    ASSERT_TRUE(peer.waitFor([&] { return queued().size() >= 4; }, serviceOnly()));
    EXPECT_EQ(queued(), (std::vector<uint32_t>{5, 6, 7, 0}));
}

// A connection starts with eight command tokens; each command spends one, and a token comes back
// every 7.5 steps.
TEST_F(Admission, CommandsSpendTokensThatRefillWithSteps) {
    startServer();
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "p", serviceOnly()));
    PlayerState& p = player(peer);
    p.bag = Bag{16, 0};
    // Twelve items with drop command kind 4: eight accepted drops leave 12 - 8 = 4.
    p.items.assign(12, Item::fromSupplies(kSupplyRation, 1));

    // Nine drops in one burst: the first eight spend the eight tokens a connection starts with.
    vxm::CommandMessage drop;
    drop.kind = 4;
    for (int i = 0; i < 9; ++i) vxm::sendMessage(peer.peer, vxm::kReliableChannel, vxm::encodeCommand(drop), true);
    enet_host_flush(peer.host);
    ASSERT_TRUE(peer.waitFor([&] { return player(peer).items.size() <= 4; }, serviceOnly()));
    // Extra service rounds give the ninth drop time to arrive, so the count staying at 4 shows it
    // was refused rather than still in flight.
    for (int i = 0; i < 50; ++i) {
        server->service(1);
        peer.service();
    }
    EXPECT_EQ(player(peer).items.size(), 4u);

    // A token comes back every 7.5 steps.
    steps(8);
    for (int i = 0; i < 2; ++i) vxm::sendMessage(peer.peer, vxm::kReliableChannel, vxm::encodeCommand(drop), true);
    enet_host_flush(peer.host);
    ASSERT_TRUE(peer.waitFor([&] { return player(peer).items.size() <= 3; }, serviceOnly()));
    for (int i = 0; i < 50; ++i) {
        server->service(1);
        peer.service();
    }
    EXPECT_EQ(player(peer).items.size(), 3u);
}

// A connection that sends no hello within six seconds of server time is disconnected with data 0.
TEST_F(Admission, APeerThatNeverSaysHelloIsSentAwayAfterSixSeconds) {
    startServer();
    TestPeer silent;
    const auto cookie = silent.requestCookie(port, serviceOnly());
    ASSERT_TRUE(cookie && silent.connect(port, *cookie, serviceOnly()));
    ASSERT_TRUE(silent.waitFor([&] { return server->connections().size() == 1; }, serviceOnly()));
    // Ages count in steps of server time, even while nobody plays and the World stands still.
    while (connection(0).age < 5.9) server->tick(vxm::Server::kStepLength);
    for (int i = 0; i < 100; ++i) {
        server->service(1);
        silent.service();
    }
    EXPECT_FALSE(silent.disconnected);
    // Only once stepping resumes does the age pass six seconds and the peer get disconnected.
    ASSERT_TRUE(silent.waitFor([&] { return silent.disconnected; }, stepping()));
    EXPECT_EQ(silent.disconnectData, 0u);
    // Ticks advanced the connection's age but never stepped the World, since nobody was playing.
    EXPECT_EQ(server->world().tick, 0u);
    EXPECT_EQ(server->stepCount(), 0u);
}

TEST_F(Admission, ANewerConnectionReplacesTheOlder) {
    startServer();
    TestPeer older;
    TestPeer other;
    ASSERT_TRUE(older.join(port, "Olga", serviceOnly()));
    ASSERT_TRUE(other.join(port, "Otto", serviceOnly()));
    const uint16_t olderId = older.welcome()->playerId;

    // Called directly on Olga's connection, as if she had joined again elsewhere: her player
    // leaves the World at once, and her peer is sent away with disconnect data 2.
    server->replaceOlderConnection(connection(0));
    EXPECT_TRUE(logged("Olga joined again from elsewhere: the older connection goes"));
    EXPECT_EQ(server->world().findPlayer(olderId), nullptr);
    EXPECT_EQ(server->playingCount(), 1);
    ASSERT_TRUE(older.waitFor([&] { return older.disconnected; }, stepping()));
    EXPECT_EQ(older.disconnectData, 2u);
    // The remaining player's roster drops Olga at the next step.
    ASSERT_TRUE(other.waitFor(
        [&] {
            const auto r = other.roster();
            return r && r->entries.size() == 1 && r->entries[0].name == "Otto";
        },
        stepping()));
    // The replaced player's leaving is not logged a second time when its peer goes.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("Olga left") == 0; }), 0);
}

// Each source address may hold at most sixteen peers; the limit counts connected peers whether or
// not they have said hello.
TEST_F(Admission, AtMostSixteenPeersFromOneAddress) {
    startServer();
    std::vector<std::unique_ptr<TestPeer>> peers;
    for (int i = 0; i < 16; ++i) {
        peers.push_back(std::make_unique<TestPeer>("127.0.0.1"));
        const auto cookie = peers.back()->requestCookie(port, serviceOnly());
        ASSERT_TRUE(cookie && peers.back()->connect(port, *cookie, serviceOnly())) << i;
    }
    TestPeer seventeenth("127.0.0.1");
    const auto cookie = seventeenth.requestCookie(port, serviceOnly());
    ASSERT_TRUE(cookie.has_value());
    // The seventeenth still gets a cookie, but its connect fails within the 2-second wait given
    // here.
    EXPECT_FALSE(seventeenth.connect(port, *cookie, serviceOnly(), 2.0));
    // Another address has its own sixteen.
    TestPeer elsewhere("127.0.0.2");
    const auto otherCookie = elsewhere.requestCookie(port, serviceOnly());
    EXPECT_TRUE(otherCookie && elsewhere.connect(port, *otherCookie, serviceOnly()));
}
