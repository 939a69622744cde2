// The online session's connection: the cookie exchange and which answers it takes, the hello,
// welcome and level, the time-outs, the failure texts of refusals and disconnects, the notice,
// the roster, destroyed props, the packet size cap, and what goes out while playing.
#include "session/remote_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/content.h"
#include "game/level_generator.h"
#include "loopback.h"
#include "session/view_codec.h"

using namespace vxm;
using loopback::TestServer;
using loopback::UdpSocket;

namespace {

// Every update in these tests that should neither move nor press anything gets this
// default-constructed ControlState.
const ControlState kNoControls{};

// Builds the LevelMessage a server would send, with its mapHash computed by generating the same
// level here. Bit 0 of flags sets alwaysSecret and bit 1 sets neverSecret, and the same byte goes
// out as generatorFlags; flags 2, for example, means neverSecret only.
LevelMessage levelMessage(uint32_t seed, uint16_t level, uint32_t levelsStarted, uint8_t flags = 0) {
    GeneratorOptions options;
    options.alwaysSecret = flags & 1;
    options.neverSecret = (flags >> 1) & 1;
    LevelMessage m;
    m.levelsStarted = levelsStarted;
    m.level = level;
    m.seed = seed;
    m.generatorFlags = flags;
    m.mapHash = generateLevel(seed, level, options).hash();
    return m;
}

// Hands the encoded bytes straight to handleMessage without going through the network, so a test
// can drive the session with no server behind it.
void feed(RemoteSession& s, const std::vector<uint8_t>& message) { s.handleMessage(message.data(), message.size()); }

// Runs the session (dt of session time per round) and the server until done() holds.
template <typename Done>
bool pumpUntil(RemoteSession& s, TestServer& server, Done done, float dt = 0.01f, int rounds = 3000) {
    for (int i = 0; i < rounds; ++i) {
        s.update(dt, kNoControls);
        server.service(1);
        // done() is checked after the server has serviced, so a condition met in this round is
        // seen at once. With the defaults, giving up takes 3000 rounds, which is 30 s of session
        // time.
        if (done()) return true;
    }
    return false;
}

// A session connected through the whole exchange to a test server, welcomed and playing level 1.
struct Joined {
    // The server is declared before the session so that it already exists and has a port when the
    // session's initialiser reads server.port(), since members are initialised in declaration
    // order.
    TestServer server;
    RemoteSession session{"127.0.0.1", server.port(), "Ann", 0, ""};
    // Level 5/1 with levelsStarted 1; tests that send views copy j.level.levelsStarted into them
    // so that the session accepts the views as belonging to this level.
    LevelMessage level = levelMessage(5, 1, 1);

    Joined() {
        EXPECT_TRUE(pumpUntil(session, server, [&] { return server.first(MessageType::Hello) != nullptr; }));
        // The first field is the player id that the session reports afterwards; views sent in
        // later tests carry the same 7 as their playerId.
        server.send(encodeWelcome(WelcomeMessage{7, 60, 2, false}));
        server.send(encodeLevel(level));
        EXPECT_TRUE(pumpUntil(session, server, [&] { return session.state() == RemoteSession::State::Playing; }));
    }
};

}  // namespace

// Resolution fails inside the constructor, so the status is already Failed before any update. With
// no connection, ping reads 0.
TEST(RemoteSessionConnect, AnUnresolvableHostFailsAtOnce) {
    RemoteSession s("no-such-host.invalid", 27960, "Ann", 0, "");
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Failed));
    EXPECT_EQ(s.error(), "Could not resolve host 'no-such-host.invalid'");
    EXPECT_FALSE(s.serverAnswered());
    EXPECT_FALSE(s.isLocal());
    EXPECT_EQ(s.ping(), 0.0f);
}

TEST(RemoteSessionConnect, AsksEveryHalfSecondAndGivesUpAfterEightSeconds) {
    UdpSocket quiet;  // a port where nobody answers
    RemoteSession s("127.0.0.1", quiet.port(), "Ann", 0, "");
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Connecting));
    std::vector<double> askTimes;
    uint32_t firstNonce = 0;
    auto collect = [&] {
        std::vector<uint8_t> bytes;
        ENetAddress from{};
        while (quiet.receive(bytes, from)) {
            uint32_t nonce = 0;
            // Each datagram must decode as a cookie request. The bytes from offset 8 onward must
            // be exactly four zero bytes, so every ask is 12 bytes long.
            ASSERT_TRUE(decodeCookieRequest(bytes.data(), bytes.size(), nonce));
            ASSERT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), std::vector<uint8_t>(4, 0));
            if (askTimes.empty()) firstNonce = nonce;
            EXPECT_EQ(nonce, firstNonce) << "one nonce for the whole exchange";
            // The time stored is the session time at collection. collect runs right after each
            // update, so this is the time of the update that sent the ask.
            askTimes.push_back(s.sessionTime());
        }
    };
    // 1/8 s per update: 64 updates make exactly 8 s, which is not yet past the limit.
    for (int i = 0; i < 64; ++i) {
        // Each update adds 0.125 s. The first ask goes out at the first update, at 0.125 s.
        s.update(0.125f, kNoControls);
        loopback::sleepMs(i == 0 ? 5 : 0);
        collect();
    }
    loopback::sleepMs(5);
    collect();
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Connecting));
    // Asks go out at 0.125, 0.625, … 7.625 s, which is 16 asks; the next one would be due at 8.125
    // s.
    ASSERT_EQ(askTimes.size(), 16u);
    for (size_t i = 0; i < askTimes.size(); ++i) EXPECT_DOUBLE_EQ(askTimes[i], 0.125 + 0.5 * static_cast<double>(i));

    // The 65th update takes the session time to 8.125 s, past the 8 s limit, so the session fails
    // without having received any answer.
    s.update(0.125f, kNoControls);
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Failed));
    EXPECT_EQ(s.error(), "Could not reach the server");
    EXPECT_FALSE(s.serverAnswered());
}

TEST(RemoteSessionConnect, TakesOnlyTheServersOwnAnswerWithItsNonce) {
    UdpSocket server;
    UdpSocket elsewhere;
    RemoteSession s("127.0.0.1", server.port(), "Ann", 0, "");
    s.update(0.01f, kNoControls);
    loopback::sleepMs(5);
    std::vector<uint8_t> ask;
    ENetAddress client{};
    ASSERT_TRUE(server.receive(ask, client));
    uint32_t nonce = 0;
    ASSERT_TRUE(decodeCookieRequest(ask.data(), ask.size(), nonce));

    // The real answer echoes the ask's nonce. With one byte appended it becomes 13 bytes, so a
    // correct answer is 12 bytes long.
    const CookieDatagram good = encodeCookieAnswer(nonce, 0xABCD0123u);
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    const CookieDatagram otherNonce = encodeCookieAnswer(nonce + 1, 0xABCD0123u);
    CookieDatagram asking = good;
    // Changing the byte at index 3 gives a datagram that the session must not take as an answer;
    // the case name calls it an ask.
    asking[3] = 'q';
    struct Case {
        const char* name;
        UdpSocket* from;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"from another port", &elsewhere, {good.begin(), good.end()}},
        {"another nonce", &server, {otherNonce.begin(), otherNonce.end()}},
        {"13 bytes", &server, longer},
        {"an ask, not an answer", &server, {asking.begin(), asking.end()}},
        {"a long datagram", &server, std::vector<uint8_t>(3000, 0xFF)},
    };
    // Each bad datagram is sent separately and followed by an update. None of them may mark the
    // server as answered or move the session out of WaitingForServer.
    for (const Case& c : cases) {
        c.from->sendTo(client, c.bytes);
        loopback::sleepMs(5);
        s.update(0.01f, kNoControls);
        EXPECT_FALSE(s.serverAnswered()) << c.name;
        EXPECT_EQ(s.state(), RemoteSession::State::WaitingForServer) << c.name;
    }

    // The real answer starts the ENet connect: what reaches the server now is not an ask.
    server.sendTo(client, good.data(), good.size());
    // After the answer, the datagrams reaching the server include some that do not decode as
    // cookie requests, which shows that the ENet connect has begun.
    loopback::sleepMs(5);
    s.update(0.01f, kNoControls);
    EXPECT_TRUE(s.serverAnswered());
    loopback::sleepMs(5);
    std::vector<uint8_t> bytes;
    ENetAddress from{};
    bool sawConnect = false;
    while (server.receive(bytes, from)) {
        uint32_t n = 0;
        sawConnect = sawConnect || !decodeCookieRequest(bytes.data(), bytes.size(), n);
    }
    EXPECT_TRUE(sawConnect);

    // A server that answers the cookie but never completes the connection: unreachable at 8 s,
    // though it answered.
    while (s.sessionTime() <= 8.0) s.update(0.25f, kNoControls);
    // Answering the cookie does not reset the 8 s limit: the session still fails as unreachable,
    // while serverAnswered stays true.
    EXPECT_EQ(s.error(), "Could not reach the server");
    EXPECT_TRUE(s.serverAnswered());
}

TEST(RemoteSessionConnect, JoinsWithTheCookieAndSaysHelloOnce) {
    TestServer server;
    // The name is sent sanitised: the control byte and the bytes from 128 up are dropped and the
    // spaces are trimmed, leaving "Ann". The role and the ticket go out as given.
    RemoteSession s("127.0.0.1", server.port(), "  Ann\x01\xc3\xa9 ", 2, "ticket-text");
    ASSERT_TRUE(pumpUntil(s, server, [&] { return server.first(MessageType::Hello) != nullptr; }));
    EXPECT_TRUE(s.serverAnswered());
    // At least one ask reached the server and no connect was refused, so the connect carried a
    // cookie the server accepted.
    EXPECT_GE(server.cookieAsks, 1);
    EXPECT_EQ(server.refusedConnects, 0);
    EXPECT_EQ(s.state(), RemoteSession::State::HelloSent);
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Connecting));

    const TestServer::Received& r = *server.first(MessageType::Hello);
    EXPECT_EQ(r.channel, kReliableChannel);
    ByteReader reader(r.bytes.data(), r.bytes.size());
    HelloMessage hello;
    ASSERT_TRUE(decodeHello(reader, hello));
    EXPECT_EQ(hello.protocol, kProtocolVersion);
    EXPECT_EQ(hello.name, "Ann");
    EXPECT_EQ(hello.role, 2);
    EXPECT_EQ(hello.ticket, "ticket-text");
    EXPECT_EQ(hello.version, kGameVersion);

    // A snapshot interval of 9 counts as 6, giving a delay of 0.212 s. The true flag becomes
    // bagPriceOption 1.
    server.send(encodeWelcome(WelcomeMessage{7, 60, 9, true}));
    ASSERT_TRUE(pumpUntil(s, server, [&] { return s.state() == RemoteSession::State::Welcomed; }));
    EXPECT_EQ(s.playerId(), 7);
    EXPECT_EQ(s.bagPriceOption(), 1);
    EXPECT_FLOAT_EQ(s.viewDelay(), 0.212f);  // intervals above 6 count as 6

    const LevelMessage level = levelMessage(5, 1, 4);
    server.send(encodeLevel(level));
    ASSERT_TRUE(pumpUntil(s, server, [&] { return s.status() == static_cast<int>(SessionStatus::Playing); }));
    EXPECT_EQ(s.map().hash(), level.mapHash);
    // levelCounter reports the levelsStarted of the level message, 4 here, and not the level
    // number.
    EXPECT_EQ(s.levelCounter(), 4u);
    EXPECT_EQ(s.level(), 1);
    EXPECT_GT(s.ping(), 0.0f);
    // Twenty more rounds while playing must not produce a second Hello.
    for (int i = 0; i < 20; ++i) {
        s.update(0.01f, kNoControls);
        server.service(1);
    }
    EXPECT_EQ(server.count(MessageType::Hello), 1);
}

TEST(RemoteSessionConnect, WelcomeSetsTheViewDelayFromTheSnapshotInterval) {
    struct Case {
        uint8_t interval;
        float delay;
    };
    // The delays rise by 1/30 s for each interval step from 1 to 6: an interval of 2 gives
    // 0.045333 + 0.033333 = 0.078667. An interval of 0 counts as 1, and anything above 6 counts as
    // 6. The welcome is taken even though no server has answered.
    for (const Case& c : {Case{0, 0.045333f}, Case{1, 0.045333f}, Case{2, 0.078667f}, Case{6, 0.212f}, Case{200, 0.212f}}) {
        UdpSocket quiet;
        RemoteSession s("127.0.0.1", quiet.port(), "Ann", 0, "");
        feed(s, encodeWelcome(WelcomeMessage{3, 60, c.interval, false}));
        EXPECT_NEAR(s.viewDelay(), c.delay, 1e-6f) << int(c.interval);
    }
}

TEST(RemoteSessionConnect, AServerThatNeverWelcomesIsGivenUpAfter24Seconds) {
    for (bool welcome : {false, true}) {
        TestServer server;
        RemoteSession s("127.0.0.1", server.port(), "Ann", 0, "");
        ASSERT_TRUE(pumpUntil(s, server, [&] { return server.first(MessageType::Hello) != nullptr; }));
        if (welcome) {
            server.send(encodeWelcome(WelcomeMessage{7, 60, 2, false}));
            ASSERT_TRUE(pumpUntil(s, server, [&] { return s.state() == RemoteSession::State::Welcomed; }));
        }
        // The loop stops once one more 0.5 s update would pass 24 s, so the session must still be
        // connecting. The update after it crosses 24 s. Being Welcomed still counts as Connecting,
        // so both runs hit the same limit.
        while (s.sessionTime() + 0.5 <= 24.0) {
            s.update(0.5f, kNoControls);
            server.service(0);
        }
        EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Connecting));
        s.update(0.5f, kNoControls);
        EXPECT_EQ(s.error(), "The server did not respond") << welcome;
    }
}

TEST(RemoteSessionConnect, DisconnectReasonsBecomeTheFailureText) {
    struct Case {
        uint32_t data;
        const char* notice;
        const char* text;
    };
    const Case cases[] = {
        {1, "", "The server shut down."},
        {1, "Back\tat  noon", "The server shut down. Back at noon"},
        {2, "", "Your account joined the game from somewhere else."},
        {0, "", "Disconnected from server"},
        {77, "", "Disconnected from server"},
    };
    for (const Case& c : cases) {
        TestServer server;
        RemoteSession s("127.0.0.1", server.port(), "Ann", 0, "");
        ASSERT_TRUE(pumpUntil(s, server, [&] { return server.first(MessageType::Hello) != nullptr; }));
        // The test waits until the notice has arrived before disconnecting, because a shutdown
        // disconnect appends the notice in sanitised form ("Back\tat  noon" becomes "Back at
        // noon"). When there is no notice, the wait condition holds at once.
        if (*c.notice) server.send(encodeNotice(NoticeMessage{c.notice, 0}));
        ASSERT_TRUE(pumpUntil(s, server, [&] { return !*c.notice || !s.notice().empty(); }));
        // The disconnect data selects the text: 1 means shutdown and 2 means the account joined
        // from elsewhere. Any other value, 0 and 77 among them, gives the generic text.
        enet_peer_disconnect(server.client, c.data);
        ASSERT_TRUE(pumpUntil(s, server, [&] { return s.status() == static_cast<int>(SessionStatus::Failed); }));
        EXPECT_EQ(s.error(), c.text);
        EXPECT_EQ(s.ping(), 0.0f);  // the connection is gone
    }
}

TEST(RemoteSessionConnect, RefusalsGiveTheSanitisedReasonAndKeepTheFirstFailure) {
    struct Case {
        RejectMessage reject;
        const char* text;
        const char* version;
    };
    const Case cases[] = {
        {{"Server is full", false, ""}, "Server is full", ""},
        {{"", false, ""}, "Rejected by server", ""},
        {{"\x1b[2J\t\t", false, ""}, "[2J", ""},
        {{"Old\r\nversion \xe2\x9c\x93", true, ""}, "Old version", "?"},
        {{"Update", true, " 0.5.0\x07 "}, "Update", "0.5.0"},
        {{"Update", true, "\x07"}, "Update", "?"},
    };
    for (const Case& c : cases) {
        UdpSocket quiet;
        RemoteSession s("127.0.0.1", quiet.port(), "Ann", 0, "");
        // The reason is sanitised, and an empty one becomes "Rejected by server". The version is
        // kept only when the second field is true; it is sanitised, and "?" stands in when it
        // comes out empty.
        feed(s, encodeReject(c.reject));
        EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Failed));
        EXPECT_EQ(s.error(), c.text);
        EXPECT_EQ(s.serverVersion(), c.version);
        // What follows a failure changes nothing: another refusal, a level, the time-out.
        feed(s, encodeReject(RejectMessage{"Later", false, ""}));
        feed(s, encodeLevel(levelMessage(5, 1, 1)));
        // Nine seconds is past the 8 s reach limit. After a failure, neither that limit nor later
        // messages replace the first text or the Failed status.
        s.update(9.0f, kNoControls);
        EXPECT_EQ(s.error(), c.text);
        EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Failed));
    }
}

TEST(RemoteSessionConnect, LevelsAreRegeneratedAndTheirHashChecked) {
    UdpSocket quiet;
    RemoteSession s("127.0.0.1", quiet.port(), "Ann", 1, "");
    feed(s, encodeWelcome(WelcomeMessage{7, 60, 2, false}));
    LevelMessage level = levelMessage(5, 1, 2, 2);  // never the secret room
    // GeneratorOptions{0, 1} matches flags 2, so the session must have rebuilt the level with the
    // options taken from generatorFlags.
    const TileMap expected = generateLevel(5, 1, GeneratorOptions{0, 1});
    ASSERT_GE(expected.props.size(), 3u);
    // Props 0 and 2 start out dead. Index 9999 is past the last prop and is ignored, so prop 1
    // stays alive.
    level.destroyedProps = {0, 2, 9999};
    level.savePoint = 200;  // past the last save point: the last one
    feed(s, encodeLevel(level));
    ASSERT_EQ(s.status(), static_cast<int>(SessionStatus::Playing));
    EXPECT_EQ(s.map().tiles, expected.tiles);
    EXPECT_EQ(s.map().propAlive[0], 0);
    EXPECT_EQ(s.map().propAlive[1], 1);
    EXPECT_EQ(s.map().propAlive[2], 0);
    EXPECT_EQ(s.levelCounter(), 2u);

    // Until the first view the player stands at the save point with the role's health.
    const PlayerView& v = s.view();
    EXPECT_EQ(v.levelsStarted, 2u);
    EXPECT_EQ(v.playerId, 7);
    EXPECT_EQ(v.savePoint, 200);
    EXPECT_EQ(v.own.alive, 1);
    EXPECT_EQ(v.own.role, 1);
    EXPECT_EQ(v.own.health, roleInfo(1).baseHealth);
    EXPECT_EQ(v.own.maxHealth, roleInfo(1).baseHealth);
    EXPECT_EQ(v.own.maxShield, roleInfo(1).baseShield);
    // The shield starts at 0 even though maxShield is the role's base shield.
    EXPECT_EQ(v.own.shield, 0.0f);
    const MapPoint& lastSave = expected.savePoints.back();
    EXPECT_EQ(v.own.movement.position.x, lastSave.x);
    EXPECT_EQ(v.own.movement.position.y, lastSave.y);
    EXPECT_EQ(s.predicted().position.x, lastSave.x);

    // A level whose hash differs from the one built here: the builds differ.
    LevelMessage next = levelMessage(6, 2, 3);
    next.mapHash ^= 1;
    feed(s, encodeLevel(next));
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Failed));
    EXPECT_EQ(s.error(), "Level data mismatch - client and server builds differ");
    // Once the session has failed, even a correct level does not bring it back.
    feed(s, encodeLevel(levelMessage(6, 2, 3)));
    EXPECT_EQ(s.status(), static_cast<int>(SessionStatus::Failed));
}

TEST(RemoteSessionConnect, DestroyedPropsOfTheCurrentLevelBecomeEvents) {
    UdpSocket quiet;
    RemoteSession s("127.0.0.1", quiet.port(), "Ann", 0, "");
    feed(s, encodeLevel(levelMessage(5, 1, 2)));
    // The prop is copied before any message arrives, because the session's map drops it from
    // propAt once it is destroyed.
    const Prop prop = s.map().props[1];
    struct Case {
        const char* name;
        PropDestroyedMessage m;
        bool applies;
    };
    // The first field is matched against the current levelsStarted (2 here), and the second is the
    // prop index. A stale level, an index equal to props.size(), or a prop already destroyed
    // produces no event.
    const Case cases[] = {
        {"the previous level's", {1, 1}, false},
        {"past the last prop", {2, static_cast<uint16_t>(s.map().props.size())}, false},
        {"this level's", {2, 1}, true},
        {"already gone", {2, 1}, false},
    };
    for (const Case& c : cases) {
        feed(s, encodePropDestroyed(c.m));
        const std::vector<GameEvent> events = s.takeEvents();
        ASSERT_EQ(events.size(), c.applies ? 1u : 0u) << c.name;
        if (!c.applies) continue;
        EXPECT_EQ(s.map().propAlive[1], 0);
        EXPECT_EQ(s.map().propAt(prop.col, prop.row), -1);
        EXPECT_EQ(events[0].type, static_cast<uint8_t>(EventType::PropDestroyed));
        // The event sits at the centre of the prop's tile, at 40 units per tile: column 3 gives (3
        // + 0.5) × 40 = 140.
        EXPECT_EQ(events[0].x, (static_cast<float>(prop.col) + 0.5f) * 40.0f);
        EXPECT_EQ(events[0].y, (static_cast<float>(prop.row) + 0.5f) * 40.0f);
        EXPECT_EQ(events[0].value, 0.0f);
        EXPECT_EQ(events[0].a, 1);
        EXPECT_EQ(events[0].b, prop.kind);
    }
}

TEST(RemoteSessionConnect, NoticeAndAnnouncedStop) {
    UdpSocket quiet;
    RemoteSession s("127.0.0.1", quiet.port(), "Ann", 0, "");
    // -1 means no stop has been announced. The update of 1 s before the notice does not count
    // against the 30 s that the notice announces.
    EXPECT_EQ(s.shutdownSeconds(), -1.0f);
    s.update(1.0f, kNoControls);
    feed(s, encodeNotice(NoticeMessage{" Restart\tin \xc2\xa0 five\n", 30}));
    EXPECT_EQ(s.notice(), "Restart in five");
    EXPECT_FLOAT_EQ(s.shutdownSeconds(), 30.0f);
    s.update(2.5f, kNoControls);
    EXPECT_FLOAT_EQ(s.shutdownSeconds(), 27.5f);
    // Forty more seconds would take the count below zero, but it stays at 0. A later notice with 0
    // seconds clears the stop back to -1.
    for (int i = 0; i < 20; ++i) s.update(2.0f, kNoControls);
    EXPECT_EQ(s.shutdownSeconds(), 0.0f);  // the moment has passed: it stays at 0
    feed(s, encodeNotice(NoticeMessage{"Never mind", 0}));
    EXPECT_EQ(s.notice(), "Never mind");
    EXPECT_EQ(s.shutdownSeconds(), -1.0f);
}

TEST(RemoteSessionConnect, RosterNamesAreSanitisedAndABrokenRosterKeepsTheOldOne) {
    UdpSocket quiet;
    RemoteSession s("127.0.0.1", quiet.port(), "Ann", 0, "");
    RosterMessage roster;
    roster.entries.push_back(RosterEntry{1, "\x1b[31mEve", 0, 10, 1, 0, 40, 2});
    roster.entries.push_back(RosterEntry{2, "An overlong player name", 1, 0, 0, 0, 0, 0});
    roster.entries.push_back(RosterEntry{3, "\t\xff", 2, 0, 0, 0, 0, 1});
    feed(s, encodeRoster(roster));
    ASSERT_EQ(s.roster().size(), 3u);
    // Names are cut to 16 bytes, and a name with nothing printable becomes "Player". The other
    // fields, such as rtt, pass through unchanged.
    EXPECT_EQ(s.roster()[0].name, "[31mEve");
    EXPECT_EQ(s.roster()[0].rtt, 40);
    EXPECT_EQ(s.roster()[1].name, "An overlong play");
    EXPECT_EQ(s.roster()[2].name, "Player");
    std::vector<uint8_t> cut = encodeRoster(roster);
    cut.resize(cut.size() - 1);
    // A roster cut short by one byte is rejected as a whole, and the three entries already stored
    // stay in place.
    feed(s, cut);
    EXPECT_EQ(s.roster().size(), 3u);
}

TEST(RemoteSessionConnect, CommandsGoOutOnlyWhilePlaying) {
    TestServer server;
    RemoteSession s("127.0.0.1", server.port(), "Ann", 0, "");
    ASSERT_TRUE(pumpUntil(s, server, [&] { return server.first(MessageType::Hello) != nullptr; }));
    // A command given before the session is playing is dropped, not queued. Only the later command
    // reaches the server, and it arrives byte for byte as encoded.
    s.command(5, 0, 0);  // not yet playing
    server.send(encodeLevel(levelMessage(5, 1, 1)));
    ASSERT_TRUE(pumpUntil(s, server, [&] { return s.state() == RemoteSession::State::Playing; }));
    s.command(7, 2, 513);
    ASSERT_TRUE(pumpUntil(s, server, [&] { return server.first(MessageType::Command) != nullptr; }));
    const TestServer::Received& r = *server.first(MessageType::Command);
    EXPECT_EQ(r.channel, kReliableChannel);
    EXPECT_EQ(r.bytes, encodeCommand(CommandMessage{7, 2, 513}));
    EXPECT_EQ(server.count(MessageType::Command), 1);
}

TEST(RemoteSessionConnect, DestroyingTheSessionDisconnectsAtOnce) {
    TestServer server;
    {
        RemoteSession s("127.0.0.1", server.port(), "Ann", 0, "");
        ASSERT_TRUE(pumpUntil(s, server, [&] { return server.first(MessageType::Hello) != nullptr; }));
    }
    // The destructor disconnects without any further update from the session. The server sees
    // exactly one disconnect, and its data is 0.
    for (int i = 0; i < 200 && server.disconnects.empty(); ++i) server.service(2);
    ASSERT_EQ(server.disconnects.size(), 1u);
    EXPECT_EQ(server.disconnects[0], 0u);
}

TEST(RemoteSessionConnect, PacketsOverOneMebibyteNeverArrive) {
    Joined j;
    PlayerView v;
    v.levelsStarted = j.level.levelsStarted;
    v.tick = 100;
    v.playerId = 7;
    // A valid view padded past the cap and sent reliably, so that it would arrive whole if it
    // were let in: the decoder would take it (bytes after the events are ignored), so only the
    // host's limit keeps it out.
    std::vector<uint8_t> huge = encodeView(v);
    huge.resize(kMaxPacketBytes + 4096, 0);
    j.server.host()->maximumPacketSize = 4 * kMaxPacketBytes;  // this server sends what it likes
    j.server.send(huge, true);
    // Three hundred rounds give the oversized packet ample time to arrive if the host were to let
    // it in.
    for (int i = 0; i < 300; ++i) {
        j.session.update(0.0f, kNoControls);
        j.server.service(1);
    }
    v.tick = 102;
    j.server.send(encodeView(v), false);
    ASSERT_TRUE(pumpUntil(j.session, j.server, [&] { return j.session.view().tick == 102; }));
    // If the tick-100 view had been accepted, two views would be queued rather than one.
    EXPECT_EQ(j.session.queuedViewCount(), 1u) << "the view of tick 100 came through";
    EXPECT_EQ(j.session.view().tick, 102u);
}

TEST(RemoteSessionConnect, InputsGoOutEveryStepWithTheTwoBeforeThem) {
    Joined j;
    const size_t before = j.server.received.size();
    ControlState controls;
    controls.moveX = 1.0f;
    // Each update adds exactly one step, so five inputs are made, numbered 1 to 5. The later
    // pumping uses a dt of 0, so it adds no steps.
    for (int i = 0; i < 5; ++i) j.session.update(kStepSeconds, controls);
    ASSERT_TRUE(pumpUntil(j.session, j.server, [&] { return j.server.count(MessageType::Input) >= 5; }, 0.0f));
    std::vector<std::vector<uint32_t>> sequences;
    for (size_t k = before; k < j.server.received.size(); ++k) {
        const TestServer::Received& r = j.server.received[k];
        if (r.bytes[0] != static_cast<uint8_t>(MessageType::Input)) continue;
        EXPECT_EQ(r.channel, kUnreliableChannel);
        ByteReader reader(r.bytes.data(), r.bytes.size());
        InputMessage m;
        ASSERT_TRUE(decodeInput(reader, m));
        std::vector<uint32_t> seq;
        for (const PlayerInput& in : m.inputs) {
            seq.push_back(in.sequence);
            // A moveX of 1.0 quantises to 127.
            EXPECT_EQ(in.moveX, 127);
        }
        sequences.push_back(seq);
    }
    // Each Input carries the newest input plus up to two before it, oldest first. The first two
    // messages carry fewer because there are fewer inputs before them.
    const std::vector<std::vector<uint32_t>> expected = {{1}, {1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
    EXPECT_EQ(sequences, expected);
}

TEST(RemoteSessionConnect, AWeaponChoiceIsRepeatedUntilTheViewShowsIt) {
    Joined j;
    auto choices = [&](size_t from) {
        std::vector<uint8_t> out;  // the choice of each input, by sequence
        for (size_t k = from; k < j.server.received.size(); ++k) {
            const TestServer::Received& r = j.server.received[k];
            if (r.bytes[0] != static_cast<uint8_t>(MessageType::Input)) continue;
            ByteReader reader(r.bytes.data(), r.bytes.size());
            InputMessage m;
            decodeInput(reader, m);
            const PlayerInput& newest = m.inputs.back();
            if (out.size() < newest.sequence) out.resize(newest.sequence, 0);
            // Only the newest input of each message is recorded, under its sequence. A gap left by
            // resize reads as 0, and 255 means no choice.
            out[newest.sequence - 1] = newest.choice;
        }
        return out;
    };
    auto run = [&](int steps, int32_t weapon) {
        ControlState c;
        c.weapon = weapon;
        for (int i = 0; i < steps; ++i) {
            j.session.update(kStepSeconds, c);
            // The weapon is asked for only in the first frame of each run; every later frame
            // passes -1.
            c.weapon = -1;
            j.server.service(0);
        }
    };
    auto view = [&](uint32_t tick, uint8_t weapon) {
        PlayerView v;
        v.levelsStarted = j.level.levelsStarted;
        v.tick = tick;
        v.playerId = 7;
        v.own.alive = 1;
        v.own.weapon = weapon;
        v.own.movement.position = {j.session.map().savePoints[0].x, j.session.map().savePoints[0].y};
        j.server.send(encodeView(v), false);
        ASSERT_TRUE(pumpUntil(j.session, j.server, [&] { return j.session.view().tick == tick; }, 0.0f));
    };

    // Asked for in one frame: sent with the next 30 inputs, then no more.
    run(40, 3);
    ASSERT_TRUE(pumpUntil(j.session, j.server, [&] { return choices(0).size() >= 40; }, 0.0f));
    std::vector<uint8_t> got = choices(0);
    // The choice of 3 rides on inputs 1 to 30 and is gone from input 31 on, because no view ever
    // showed weapon 3 in hand.
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(got[i], i < 30 ? 3 : 255) << "input " << i + 1;

    // Fewer when a view shows it in hand sooner.
    run(5, 5);
    view(500, 5);
    run(5, -1);
    ASSERT_TRUE(pumpUntil(j.session, j.server, [&] { return choices(0).size() >= 50; }, 0.0f));
    got = choices(0);
    // Weapon 5 is asked for at input 41 and the view of tick 500 shows it in hand after input 45,
    // so only inputs 41 to 45 carry the choice.
    for (size_t i = 40; i < 45; ++i) EXPECT_EQ(got[i], 5) << "input " << i + 1;
    for (size_t i = 45; i < 50; ++i) EXPECT_EQ(got[i], 255) << "input " << i + 1;

    // Asking for the weapon already in hand sends nothing from the first input on.
    run(3, 5);
    ASSERT_TRUE(pumpUntil(j.session, j.server, [&] { return choices(0).size() >= 53; }, 0.0f));
    got = choices(0);
    // The latest view already shows weapon 5, so asking for it again sends 255 from input 51 on.
    for (size_t i = 50; i < 53; ++i) EXPECT_EQ(got[i], 255) << "input " << i + 1;
}
