// Load: 64 clients on loopback (16 in the sanitizer build), each sending inputs every step as the
// game does, against the real program, through a relay that drops 5 % of the datagrams and delays
// the rest by 100 ms. The test command runs it for about ten seconds; the long run is by hand:
//
//   VEXMOR_LOAD_SECONDS=600 build/release/tests/test_server --gtest_filter=Load.*
//
// (ctest runs it alone as Load.Alone; VEXMOR_LOAD_RUN=1 runs the ten seconds by hand, and, as for
// every switch of the tests, 0 or an empty value is off, VEXMOR_LOAD_SECONDS's included.)
// VEXMOR_LOAD_DIRECT=1 leaves the relay out. No crash, every client keeps receiving views, and the
// server's memory stays flat once the level is under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server_process.h"
#include "support/scoped_environment.h"
#include "support/test_support.h"
#include "test_peer.h"
#include "udp_relay.h"

using server_test::Clock;
using server_test::ServerProcess;
using server_test::TestPeer;

namespace {

// An unoptimised, instrumented server cannot hold 60 steps a second for 64 busy players on a
// shared machine; the sanitizer build runs a quarter of them, which is still a crowd for the memory
// checks to watch over.
constexpr int kClients = VEXMOR_SANITIZED ? 16 : 64;
constexpr uint8_t kView = static_cast<uint8_t>(vxm::MessageType::View);

double envSeconds(const char* name, double fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) return fallback;
    const double v = std::atof(text);
    return v > 0.0 ? v : fallback;
}

// The load run is asked for by its switch or by a length of its own.
bool loadRunWanted() {
    return testing_support::envSwitch("VEXMOR_LOAD_RUN") || testing_support::envSwitch("VEXMOR_LOAD_SECONDS");
}

double since(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// One simulated player: the last three inputs go out every step, as the online session sends them.
struct Client {
    std::unique_ptr<TestPeer> peer;
    std::string loopbackIp;
    std::optional<uint32_t> cookie;
    bool helloSent = false;
    Clock::time_point connectStarted;
    uint32_t sequence = 0;
    std::vector<PlayerInput> recent;
    uint64_t viewsSeen = 0;
    Clock::time_point lastView;
    double longestGap = 0.0;

    void sendInput(uint32_t step, int index) {
        PlayerInput in;
        in.sequence = ++sequence;
        // A heading that changes every second or so, always firing, a dash now and then.
        const uint32_t heading = (step / 60u + static_cast<uint32_t>(index) * 7u) % 8u;
        static const int8_t kDx[8] = {127, 90, 0, -90, -127, -90, 0, 90};
        static const int8_t kDy[8] = {0, 90, 127, 90, 0, -90, -127, -90};
        in.moveX = kDx[heading];
        in.moveY = kDy[heading];
        in.aim = static_cast<uint16_t>(step * 397u + static_cast<uint32_t>(index) * 1021u);
        in.buttons = static_cast<uint8_t>(kButtonFire | ((step + static_cast<uint32_t>(index)) % 97u == 0 ? kButtonDash : 0));
        in.aimDistance = 60;
        recent.push_back(in);
        if (recent.size() > 3) recent.erase(recent.begin());
        vxm::InputMessage m;
        m.inputs = recent;
        vxm::sendMessage(peer->peer, vxm::kUnreliableChannel, vxm::encodeInput(m), false);
    }
};

}  // namespace

TEST(LoadRun, TheSwitchReadsLikeTheOthers) {
    using Value = std::optional<std::string>;
    struct Case {
        Value run, seconds;
        bool wanted;
    };
    for (const Case& c : {Case{std::nullopt, std::nullopt, false}, Case{"1", std::nullopt, true},
                          Case{"0", std::nullopt, false}, Case{"", std::nullopt, false}, Case{"yes", std::nullopt, true},
                          Case{"0", "600", true}, Case{std::nullopt, "0.5", true}, Case{std::nullopt, "", false},
                          Case{std::nullopt, "0", false}, Case{"", "0", false}}) {
        SCOPED_TRACE(c.run.value_or("(unset)") + " / " + c.seconds.value_or("(unset)"));
        const testing_support::ScopedEnvironment environment(
            {{"VEXMOR_LOAD_RUN", c.run}, {"VEXMOR_LOAD_SECONDS", c.seconds}});
        EXPECT_EQ(loadRunWanted(), c.wanted);
    }
}

TEST(Load, BusyPlayersKeepReceivingViews) {
    if (!loadRunWanted()) {
        GTEST_SKIP() << "runs alone as the ctest test Load.Alone; VEXMOR_LOAD_RUN=1 runs it here";
    }
    const double seconds = envSeconds("VEXMOR_LOAD_SECONDS", 10.0);
    const bool lossy = std::getenv("VEXMOR_LOAD_DIRECT") == nullptr;
    const uint16_t port = server_test::freeUdpPort();
    ServerProcess server({"--port", std::to_string(port), "--bind", "127.0.0.1", "--max-players",
                          std::to_string(kClients), "--seed", "99"});
    ASSERT_TRUE(server.waitForOutput("Listening on UDP port")) << server.out() << server.err();
    std::optional<server_test::LossyRelay> relay;
    if (lossy) relay.emplace(port, 0.05, std::chrono::milliseconds(100), 2024u);
    const uint16_t target = lossy ? relay->port() : port;

    // Everyone joins at once; a join through the relay takes several delayed round trips.
    std::vector<Client> clients(kClients);
    for (int i = 0; i < kClients; ++i) {
        clients[i].loopbackIp = "127.0.0." + std::to_string(2 + i / 16);
        clients[i].peer = std::make_unique<TestPeer>(clients[i].loopbackIp.c_str());
        clients[i].peer->keepInbox = false;
        ASSERT_NE(clients[i].peer->host, nullptr);
    }
    const auto joinDeadline = Clock::now() + std::chrono::seconds(40);
    auto nextAsk = Clock::now();
    int joined = 0;
    while (joined < kClients && Clock::now() < joinDeadline) {
        const bool ask = Clock::now() >= nextAsk;
        if (ask) nextAsk = Clock::now() + std::chrono::milliseconds(500);
        joined = 0;
        for (int i = 0; i < kClients; ++i) {
            Client& c = clients[i];
            const uint32_t nonce = 0x5000u + static_cast<uint32_t>(i);
            if (!c.cookie) {
                if (ask) c.peer->sendCookieRequest(target, nonce);
                c.cookie = c.peer->takeCookieAnswer(target, nonce);
                if (c.cookie) {
                    c.peer->startConnect(target, *c.cookie);
                    c.connectStarted = Clock::now();
                }
                continue;
            }
            c.peer->service(0);
            // A handshake the lossy path starved for long is started over by a fresh peer, as a
            // player would try again.
            if (c.peer->counts[static_cast<uint8_t>(vxm::MessageType::Welcome)] == 0 &&
                Clock::now() - c.connectStarted > std::chrono::seconds(12)) {
                c.peer = std::make_unique<TestPeer>(c.loopbackIp.c_str());
                c.peer->keepInbox = false;
                c.cookie.reset();
                c.helloSent = false;
                continue;
            }
            if (c.peer->connected && !c.helloSent) {
                c.peer->hello("load" + std::to_string(i));
                c.helloSent = true;
            }
            if (c.peer->counts[static_cast<uint8_t>(vxm::MessageType::Welcome)] > 0) ++joined;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(joined, kClients) << server.out();
    ASSERT_TRUE(server.waitForOutput("(" + std::to_string(kClients) + " online)"));

    // The run: inputs every 1/60 s from every client, views counted as they come.
    const auto start = Clock::now();
    for (Client& c : clients) {
        c.viewsSeen = c.peer->counts[kView];
        c.lastView = start;
    }
    const uint64_t bytesBefore = [&] {
        uint64_t sum = 0;
        for (const Client& c : clients) sum += c.peer->bytesReceived;
        return sum;
    }();
    long memoryWarm = 0;
    long memoryPeak = 0;
    uint32_t step = 0;
    auto nextStep = start;
    double nextReport = 60.0;
    for (;;) {
        const auto now = Clock::now();
        const double elapsed = since(start, now);
        if (elapsed >= seconds) break;
        if (now >= nextStep) {
            for (int i = 0; i < kClients; ++i) clients[i].sendInput(step, i);
            ++step;
            nextStep += std::chrono::microseconds(16667);
            if (now - nextStep > std::chrono::milliseconds(100)) nextStep = now;
        }
        for (Client& c : clients) {
            c.peer->service(0);
            const uint64_t views = c.peer->counts[kView];
            if (views != c.viewsSeen) {
                const auto at = c.peer->lastAt[kView];
                c.longestGap = std::max(c.longestGap, since(c.lastView, at));
                c.lastView = at;
                c.viewsSeen = views;
            }
        }
        // Memory is measured once the level has filled with shots and loot: from a third of the
        // run on, the largest figure must stay near the first.
        if (elapsed >= seconds / 3.0) {
            const long rss = server.residentKiB();
            if (memoryWarm == 0) memoryWarm = rss;
            memoryPeak = std::max(memoryPeak, rss);
        }
        // A long run reports its memory every minute, so a slow climb shows as a series.
        if (elapsed >= nextReport) {
            std::printf("load: %.0f s, server memory %ld KiB\n", elapsed, server.residentKiB());
            std::fflush(stdout);
            nextReport += 60.0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto end = Clock::now();
    const double ran = since(start, end);

    double fewestViewsPerSecond = 1e9;
    double longestGap = 0.0;
    uint64_t bytes = 0;
    for (Client& c : clients) {
        EXPECT_FALSE(c.peer->disconnected);
        c.longestGap = std::max(c.longestGap, since(c.lastView, end));
        longestGap = std::max(longestGap, c.longestGap);
        const uint64_t views = c.peer->counts[kView];
        fewestViewsPerSecond = std::min(fewestViewsPerSecond, static_cast<double>(views) / ran);
        bytes += c.peer->bytesReceived;
    }
    const double bytesPerClientSecond = static_cast<double>(bytes - bytesBefore) / kClients / ran;
    std::printf("load: %d clients, %.1f s%s, fewest views %.1f/s, longest gap %.3f s, %.0f bytes/s per client, "
                "server memory %ld KiB warm, %ld KiB peak",
                kClients, ran, lossy ? " through the lossy relay" : "", fewestViewsPerSecond, longestGap,
                bytesPerClientSecond, memoryWarm, memoryPeak);
    if (relay) {
        std::printf(", relay %llu forwarded %llu dropped", static_cast<unsigned long long>(relay->forwarded()),
                    static_cast<unsigned long long>(relay->dropped()));
    }
    std::printf("\n");

#if VEXMOR_SANITIZED
    // Even the smaller crowd may make the instrumented server fall behind and drop time on a busy
    // machine (a few views a second were seen under heavy load); the views must still keep coming.
    // The sanitizer's own allocations make memory figures useless here.
    EXPECT_GE(fewestViewsPerSecond, 1.0);
    EXPECT_LT(longestGap, 5.0);
#else
    // Views go out 30 times a second; a lost fragment loses a view, so the lossy run sees fewer.
    EXPECT_GE(fewestViewsPerSecond, lossy ? 12.0 : 24.0);
    EXPECT_LT(longestGap, lossy ? 2.0 : 1.0);
    EXPECT_LE(memoryPeak, memoryWarm + std::max<long>(4096, memoryWarm / 10));
#endif
    EXPECT_EQ(server.out().find("left"), std::string::npos) << server.out();

    server.signal(SIGTERM);
    EXPECT_EQ(server.waitExit(15.0), 0);
    EXPECT_EQ(server.err(), "");
}
