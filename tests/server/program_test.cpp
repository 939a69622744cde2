// The real vexmor-server program on 127.0.0.1, met as an outside client meets it: raw UDP for the
// cookie, ENet with the project's codec for the rest.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/level_generator.h"
#include "server_process.h"
#include "test_peer.h"

using server_test::kNoPump;
using server_test::Pump;
using server_test::ServerProcess;
using server_test::TestPeer;

namespace {

// A plain UDP socket on 127.0.0.1, for the datagrams that come before ENet.
class RawUdp {
public:
    // Binding with a zero port lets the kernel choose a free one, so each RawUdp has a port of its
    // own; the cookie test relies on two sockets having different ports.
    RawUdp() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~RawUdp() { ::close(fd_); }

    void sendTo(uint16_t port, const void* data, size_t size) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        ::sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // The next datagram within the time, with the port it came from.
    std::optional<std::vector<uint8_t>> receive(int timeoutMs, uint16_t& fromPort) const {
        // poll bounds the wait, and a timeout or an error yields no datagram rather than a
        // blocking recvfrom.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
        // 65536 bytes holds any UDP datagram; the vector is then cut to the received length.
        std::vector<uint8_t> bytes(65536);
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = ::recvfrom(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) return std::nullopt;
        bytes.resize(static_cast<size_t>(n));
        fromPort = ntohs(from.sin_port);
        return bytes;
    }

private:
    int fd_ = -1;
};

// Runs the real server program as a child process for each test and stops it afterwards.
class Program : public ::testing::Test {
protected:
    void startProgram(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
        port = server_test::freeUdpPort();
        // The port and bind arguments go first, so any arguments the test passes follow them.
        args.insert(args.begin(), {"--port", std::to_string(port), "--bind", "127.0.0.1"});
        process = std::make_unique<ServerProcess>(args, env);
        // Start-up counts as done only when the program prints its listening line with this port;
        // on failure both output streams go into the message.
        ASSERT_TRUE(process->waitForOutput("Listening on UDP port " + std::to_string(port)))
            << process->out() << process->err();
    }
    // A test may already have stopped and released the process, so only a live one gets SIGTERM.
    void TearDown() override {
        if (process) {
            process->signal(SIGTERM);
            process->waitExit();
        }
    }

    std::unique_ptr<ServerProcess> process;
    uint16_t port = 0;
};

void serviceAll(const std::vector<TestPeer*>& peers) {
    for (TestPeer* p : peers) p->service(0);
}

}  // namespace

TEST_F(Program, CookieRequestIsAnsweredWithTheNonceEchoed) {
    startProgram();
    RawUdp first;
    RawUdp second;
    // The nonce comes back in bytes 4 to 7 of the answer, most significant first: A1 B2 C3 D4.
    const vxm::CookieDatagram request = vxm::encodeCookieRequest(0xA1B2C3D4);
    uint32_t cookies[2] = {};
    int i = 0;
    for (RawUdp* socket : {&first, &second}) {
        socket->sendTo(port, request.data(), request.size());
        uint16_t from = 0;
        const auto answer = socket->receive(2000, from);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(from, port);
        // The reply is twelve bytes: the first eight are checked byte by byte here, and
        // decodeCookieAnswer reads the nonce and the cookie from the whole reply.
        ASSERT_EQ(answer->size(), 12u);
        EXPECT_EQ((std::vector<uint8_t>(answer->begin(), answer->begin() + 8)),
                  (std::vector<uint8_t>{0xFF, 0xFF, 'v', 'c', 0xA1, 0xB2, 0xC3, 0xD4}));
        uint32_t nonce = 0;
        ASSERT_TRUE(vxm::decodeCookieAnswer(answer->data(), answer->size(), nonce, cookies[i++]));
    }
    // The cookie is bound to the sender's port.
    EXPECT_NE(cookies[0], cookies[1]);
    uint16_t from = 0;
    // Anything else of twelve bytes gets no answer.
    const uint8_t notRequest[12] = {0xFF, 0xFF, 'v', 'x', 1, 2, 3, 4, 0, 0, 0, 0};
    // This has the same length as a request but a different tag byte; silence for 300 ms counts as
    // no answer.
    first.sendTo(port, notRequest, sizeof notRequest);
    EXPECT_FALSE(first.receive(300, from).has_value());
}

TEST_F(Program, AConnectWithoutItsOwnCookieNeverConnects) {
    startProgram();
    TestPeer noCookie;
    // A connect carrying cookie 0, from a socket that never asked for one, must fail within its
    // 2-second wait.
    EXPECT_FALSE(noCookie.connect(port, 0, kNoPump, 2.0));

    // A cookie handed to another socket is no good from this one.
    TestPeer owner;
    const auto othersCookie = owner.requestCookie(port, kNoPump);
    ASSERT_TRUE(othersCookie.has_value());
    TestPeer borrower;
    // The borrower's socket has another port, and the cookie is bound to the owner's.
    EXPECT_FALSE(borrower.connect(port, *othersCookie, kNoPump, 2.0));

    // The owner connects with it.
    EXPECT_TRUE(owner.connect(port, *othersCookie, kNoPump));
    // An ENet connection without a hello is not a join, so the program logs nothing for it.
    EXPECT_EQ(process->out().find("joined"), std::string::npos);
}

TEST_F(Program, AJoinBringsWelcomeLevelRosterAndThirtyViewsASecond) {
    startProgram({"--seed", "4242", "--level", "3"});
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "Vera", kNoPump, 2));
    const vxm::WelcomeMessage welcome = *peer.welcome();
    EXPECT_EQ(welcome.stepsPerSecond, 60);
    // 60 steps a second with a view every second step gives the thirty views a second that the
    // bounds below check.
    EXPECT_EQ(welcome.snapshotInterval, 2);
    EXPECT_FALSE(welcome.bagPrices);
    EXPECT_TRUE(process->waitForOutput("Vera joined as HEALER (1 online)\n"));

    ASSERT_TRUE(peer.waitFor([&] { return peer.level() && peer.roster(); }, kNoPump));
    const vxm::LevelMessage level = *peer.level();
    EXPECT_EQ(level.level, 3);
    // Flags 0 match the default GeneratorOptions used for the regeneration below.
    EXPECT_EQ(level.generatorFlags, 0);
    // The client's own regeneration of the level must give the server's map.
    EXPECT_EQ(generateLevel(level.seed, level.level, GeneratorOptions{}).hash(), level.mapHash);
    const vxm::RosterMessage roster = *peer.roster();
    ASSERT_EQ(roster.entries.size(), 1u);
    EXPECT_EQ(roster.entries[0].name, "Vera");
    EXPECT_EQ(roster.entries[0].id, welcome.playerId);
    EXPECT_EQ(roster.entries[0].role, 2);

    // Two seconds of views, while the player walks.
    const auto start = server_test::Clock::now();
    const size_t before = peer.inbox.size();
    uint32_t sequence = 0;
    // About one input goes out every 16 ms, each with a fresh sequence, while the peer is serviced
    // so that views are taken in.
    while (server_test::Clock::now() - start < std::chrono::seconds(2)) {
        vxm::InputMessage m;
        PlayerInput in;
        in.sequence = ++sequence;
        in.moveX = 100;
        m.inputs.push_back(in);
        peer.send(vxm::encodeInput(m), false);
        peer.service(16);
    }
    size_t views = 0;
    for (size_t i = before; i < peer.inbox.size(); ++i) {
        if (peer.inbox[i].type() != static_cast<uint8_t>(vxm::MessageType::View)) continue;
        EXPECT_EQ(peer.inbox[i].channel, vxm::kUnreliableChannel);
        ++views;
    }
    // Thirty a second, give or take what a busy machine does to two processes' timing.
    EXPECT_GE(views, 42u);
    // Two seconds at thirty a second is 60 views; the bounds allow 18 either way.
    EXPECT_LE(views, 78u);
    const std::vector<vxm::PlayerView> decoded = peer.views();
    ASSERT_FALSE(decoded.empty());
    // The latest view is addressed to this player and shows the level that was asked for.
    EXPECT_EQ(decoded.back().playerId, welcome.playerId);
    EXPECT_EQ(decoded.back().level, 3);
    EXPECT_GT(decoded.back().own.lastSequence, 0u);  // the inputs reached the World
}

TEST_F(Program, WrongVersionsAreRefusedWithBothTexts) {
    startProgram();
    struct Case {
        uint16_t protocol;
        std::string version;
        std::string reason;
    };
    // The first case differs from the server only in protocol number and the second only in
    // version text; the third sends no version text, which gets the out-of-date wording.
    const Case cases[] = {
        {19, "0.4.0", "The server runs version 0.4.0 of the game, and this is 0.4.0."},
        {20, "0.3.9", "The server runs version 0.4.0 of the game, and this is 0.3.9."},
        {20, "", "This game is out of date: the server runs version 0.4.0. Update the game to play."},
    };
    for (const Case& c : cases) {
        TestPeer peer;
        const auto cookie = peer.requestCookie(port, kNoPump);
        ASSERT_TRUE(cookie && peer.connect(port, *cookie, kNoPump));
        peer.hello("v", 0, c.version, c.protocol);
        ASSERT_TRUE(peer.waitFor([&] { return peer.disconnected; }, kNoPump));
        ASSERT_TRUE(peer.reject().has_value());
        EXPECT_EQ(peer.reject()->reason, c.reason);
        EXPECT_TRUE(peer.reject()->versionMismatch);
        EXPECT_EQ(peer.reject()->serverVersion, "0.4.0");
        // A refusal disconnects with data 0, unlike the shutdown's 1 below.
        EXPECT_EQ(peer.disconnectData, 0u);
    }
}

TEST_F(Program, ServerIsFullWithOnePlace) {
    startProgram({"--max-players", "1"});
    TestPeer first;
    ASSERT_TRUE(first.join(port, "first", kNoPump));
    TestPeer second;
    // While the second peer waits, each pump also services the first, so its connection keeps
    // running.
    const Pump keepFirst = [&] { first.service(0); };
    const auto cookie = second.requestCookie(port, keepFirst);
    ASSERT_TRUE(cookie && second.connect(port, *cookie, keepFirst));
    second.hello("second");
    ASSERT_TRUE(second.waitFor([&] { return second.disconnected; }, keepFirst));
    ASSERT_TRUE(second.reject().has_value());
    // With the one place taken, the second hello is refused with a plain full message and no
    // version flag.
    EXPECT_EQ(second.reject()->reason, "Server is full");
    EXPECT_FALSE(second.reject()->versionMismatch);
    EXPECT_EQ(second.disconnectData, 0u);
}

TEST_F(Program, NoticeFileWithCountdown) {
    // mkstemp creates the file with a unique name; only the name is kept, since every write goes
    // through a rename.
    char pattern[] = "/tmp/vexmor-notice-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string path = pattern;
    const auto write = [&path](const std::string& text) {
        // Written beside and renamed, so the server never reads half a file.
        const std::string temp = path + ".new";
        std::ofstream(temp, std::ios::binary) << text;
        std::rename(temp.c_str(), path.c_str());
    };
    // Runs of spaces and a tab collapse to single spaces in the logged and sent text.
    write(std::to_string(std::time(nullptr) + 600) + "\nMaintenance   at\tnoon\n");
    startProgram({}, {"VEXMOR_NOTICE_FILE=" + path});
    ASSERT_TRUE(process->waitForOutput("Notice: Maintenance at noon (shutting down in ")) << process->out();

    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "reader", kNoPump));
    ASSERT_TRUE(peer.waitFor([&] { return peer.notice().has_value(); }, kNoPump));
    EXPECT_EQ(peer.notice()->text, "Maintenance at noon");
    // A stop 600 s ahead, read after start-up and a join, leaves between 595 and 600 seconds.
    EXPECT_GE(peer.notice()->seconds, 595);
    EXPECT_LE(peer.notice()->seconds, 600);

    write("0\nAll clear\n");
    // Three seconds leave room for the next poll of the file and for the message to reach the
    // peer.
    ASSERT_TRUE(peer.waitFor([&] { return peer.notice()->text == "All clear"; }, kNoPump, 3.0));
    EXPECT_EQ(peer.notice()->seconds, 0);
    EXPECT_TRUE(process->waitForOutput("Notice: All clear\n"));

    // A file that fails to parse is only logged; nothing new is asserted for the peer.
    write("tomorrow\nwhatever\n");
    EXPECT_TRUE(process->waitForOutput("Ignoring " + path + ": the first line is not a unix time\n", 3.0));

    std::remove(path.c_str());
    // Removing the file clears the notice for the peer: empty text and zero seconds.
    ASSERT_TRUE(peer.waitFor([&] { return peer.notice()->text.empty(); }, kNoPump, 3.0));
    EXPECT_EQ(peer.notice()->seconds, 0);
    EXPECT_TRUE(process->waitForOutput("Notice cleared\n"));
}

TEST_F(Program, SigtermDisconnectsEveryoneWithShuttingDown) {
    startProgram();
    TestPeer ann;
    TestPeer bob;
    TestPeer silent;
    ASSERT_TRUE(ann.join(port, "Ann", kNoPump));
    const Pump keepAnn = [&] { ann.service(0); };
    ASSERT_TRUE(bob.join(port, "Bob", keepAnn));
    const Pump keepBoth = [&] { serviceAll({&ann, &bob}); };
    const auto cookie = silent.requestCookie(port, keepBoth);
    // This peer connects but never says hello, so it holds a connection without being a player.
    ASSERT_TRUE(cookie && silent.connect(port, *cookie, keepBoth));
    ASSERT_TRUE(process->waitForOutput("Bob joined as DPS (2 online)"));
    // The server takes the third peer on once its acknowledgement arrives; nothing shows that, so
    // give it a few of its loop passes.
    const auto settle = server_test::Clock::now() + std::chrono::milliseconds(300);
    while (server_test::Clock::now() < settle) {
        serviceAll({&ann, &bob, &silent});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    process->signal(SIGTERM);
    const std::vector<TestPeer*> all = {&ann, &bob, &silent};
    const auto deadline = server_test::Clock::now() + std::chrono::seconds(3);
    while (server_test::Clock::now() < deadline &&
           !(ann.disconnected && bob.disconnected && silent.disconnected)) {
        for (TestPeer* p : all) p->service(1);
    }
    for (TestPeer* p : all) {
        EXPECT_TRUE(p->disconnected);
        // Shutdown disconnects every peer with data 1, including the one that never joined.
        EXPECT_EQ(p->disconnectData, 1u);
    }
    EXPECT_EQ(process->waitExit(3.0), 0);
    const std::string out = process->out();
    // The plain shutdown line must come before the line counting three clients, and that count
    // includes the connected but silent peer.
    const size_t shutting = out.find("] Shutting down\n");
    const size_t disconnecting = out.find("] Shutting down: disconnecting 3 clients\n");
    ASSERT_NE(shutting, std::string::npos) << out;
    ASSERT_NE(disconnecting, std::string::npos) << out;
    EXPECT_LT(shutting, disconnecting);
    EXPECT_NE(out.find(" left ("), std::string::npos);
    EXPECT_NE(out.find("(0 online)"), std::string::npos);
    // Releasing the process here keeps TearDown from signalling a program that has already exited.
    process.reset();
}

TEST_F(Program, JunkAndFloodsDoNotKeepPlayersOut) {
    startProgram();
    RawUdp junk;
    std::mt19937 random(12345);
    // Sized past the largest datagram sent, which is 5000 bytes.
    std::vector<uint8_t> bytes(6000);
    for (int i = 0; i < 3000; ++i) {
        // Sizes are mostly random below 1400 and every hundredth is 5000 bytes; every third junk
        // datagram is followed by a real cookie request.
        size_t size = random() % 1400;
        if (i % 100 == 0) size = 5000;  // larger than any ENet datagram
        for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<uint8_t>(random());
        junk.sendTo(port, bytes.data(), size);
        if (i % 3 == 0) {
            const vxm::CookieDatagram request = vxm::encodeCookieRequest(static_cast<uint32_t>(i));
            junk.sendTo(port, request.data(), request.size());
        }
    }
    TestPeer peer;
    ASSERT_TRUE(peer.join(port, "after the flood", kNoPump));
    // Five views show that the game keeps running for the player after the flood, not only that
    // the join succeeds.
    ASSERT_TRUE(peer.waitFor([&] { return peer.views().size() >= 5; }, kNoPump));
    EXPECT_EQ(process->err(), "");
}
