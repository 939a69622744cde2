// The online session end to end against the real dedicated server program over loopback: a join
// played by the autopilot, the level check at join (and a level made to differ on the way), a
// version the server refuses, the server's stop with its notice, and play through a lossy relay.
//
// The program is the one this build makes (VEXMOR_SERVER_PROGRAM, set by CMake); the environment
// variable of the same name points the tests at another one. Without it they are skipped. The
// level change of a whole run takes minutes of play: that test runs only with
// VEXMOR_LONG_TESTS=1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "loopback.h"
#include "support/test_support.h"
#include "play_driver.h"
#include "session/remote_session.h"

extern char** environ;

using namespace vxm;
using loopback::LossyRelay;
using loopback::PlayDriver;

namespace {

namespace fs = std::filesystem;

std::string serverProgram() {
    if (const char* path = std::getenv("VEXMOR_SERVER_PROGRAM"); path != nullptr && *path != '\0') return path;
#ifdef VEXMOR_SERVER_PROGRAM
    return VEXMOR_SERVER_PROGRAM;
#else
    return "";
#endif
}

// A port that was free a moment ago on 127.0.0.1.
uint16_t freePort() {
    loopback::UdpSocket probe;
    return probe.port();
}

// vexmor-server running on 127.0.0.1 for the length of a test, its log kept in a file.
class ServerProcess {
public:
    ServerProcess(const std::vector<std::string>& options, const std::string& noticeText = "") {
        static int serial = 0;
        dir_ = fs::temp_directory_path() / ("vexmor-e2e-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(dir_);
        log_ = dir_ / "server.log";
        port = freePort();

        std::vector<std::string> args = {serverProgram(), "--port", std::to_string(port), "--bind", "127.0.0.1"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "VEXMOR_", 7) != 0) env.emplace_back(*e);
        }
        if (!noticeText.empty()) {
            const fs::path notice = dir_ / "notice.txt";
            std::ofstream(notice) << noticeText;
            env.push_back("VEXMOR_NOTICE_FILE=" + notice.string());
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);

        // Ready once it says it listens (a session would keep asking for 8 s anyway).
        for (int i = 0; started_ && i < 500 && log().find("Listening") == std::string::npos; ++i) loopback::sleepMs(10);
    }

    ~ServerProcess() {
        stop(SIGKILL);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool started() const { return started_; }

    // Sends the signal and waits (bounded) for the program to end; returns its exit status.
    int stop(int signal = SIGTERM) {
        if (pid_ <= 0) return exitStatus_;
        kill(pid_, signal);
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return exitStatus_;
            }
            loopback::sleepMs(10);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        return exitStatus_;
    }

    std::string log() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    uint16_t port = 0;

private:
    fs::path dir_;
    fs::path log_;
    pid_t pid_ = 0;
    bool started_ = false;
    int exitStatus_ = -1;
};

#define SKIP_WITHOUT_SERVER()                                                                              \
    do {                                                                                                   \
        const std::string program = serverProgram();                                                       \
        if (program.empty() || !fs::exists(program))                                                       \
            GTEST_SKIP() << "vexmor-server is not built (looked for '" << program                          \
                         << "'); set VEXMOR_SERVER_PROGRAM to run these tests against another program";   \
    } while (0)

// Rewrites every hello on its way to the server to claim another game version of the same
// length.
void claimVersion(std::vector<uint8_t>& datagram, const char* version) {
    loopback::forEachReliableMessage(datagram, [&](uint8_t* message, size_t size) {
        if (size < 7 || message[0] != static_cast<uint8_t>(MessageType::Hello)) return;
        if (std::memcmp(message + size - 5, kGameVersion.data(), 5) == 0) std::memcpy(message + size - 5, version, 5);
    });
}

// Spoils the map hash of every level message on its way to the client.
void spoilLevelHash(std::vector<uint8_t>& datagram) {
    loopback::forEachReliableMessage(datagram, [](uint8_t* message, size_t size) {
        if (size >= 21 && message[0] == static_cast<uint8_t>(MessageType::Level)) message[12] ^= 0x5A;
    });
}

}  // namespace

TEST(RemoteServer, PlaysWithTheAutopilotAndStaysWithTheServer) {
    SKIP_WITHOUT_SERVER();
    ServerProcess server({"--seed", "4242", "--bots", "2"});
    ASSERT_TRUE(server.started());
    RemoteSession session("127.0.0.1", server.port, "Bot", 0, "");
    PlayDriver driver(session);
    driver.run(7.0, [](double) {});
    driver.print("vexmor-server over loopback");
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error() << "\n" << server.log();
    // The level was regenerated here and its hash matched the server's.
    EXPECT_GT(session.map().width, 0);
    // The roster lists the two companion bots first, then this player.
    ASSERT_EQ(session.roster().size(), 3u) << server.log();
    EXPECT_EQ(session.roster()[0].name, "Bot Pim");
    EXPECT_EQ(session.roster()[1].name, "Bot Kai");
    EXPECT_EQ(session.roster()[0].rtt, 0);
    EXPECT_EQ(session.roster()[2].id, session.playerId());
    EXPECT_GT(session.corrections().views, 100u) << "views kept coming";
    // Corrections come only from what the World does to the player besides its own movement.
    EXPECT_EQ(session.corrections().jumps, 0u);
    EXPECT_LT(session.corrections().largest, 80.0f);
    EXPECT_EQ(server.stop(), 0);
}

TEST(RemoteServer, ALevelThatComesOutDifferentlyIsRefusedHere) {
    SKIP_WITHOUT_SERVER();
    ServerProcess server({"--seed", "99"});
    ASSERT_TRUE(server.started());
    LossyRelay relay(server.port, 1);
    relay.toClient.rewrite = spoilLevelHash;
    RemoteSession session("127.0.0.1", relay.port(), "Bot", 0, "");
    PlayDriver driver(session);
    driver.run(
        10.0, [&](double) { relay.pump(); }, [&] { return session.status() != static_cast<int>(SessionStatus::Connecting); });
    EXPECT_EQ(session.status(), static_cast<int>(SessionStatus::Failed)) << server.log();
    EXPECT_EQ(session.error(), "Level data mismatch - client and server builds differ");
}

TEST(RemoteServer, AnotherGameVersionIsRefusedWithTheServersReason) {
    SKIP_WITHOUT_SERVER();
    ServerProcess server({});
    ASSERT_TRUE(server.started());
    LossyRelay relay(server.port, 2);
    relay.toServer.rewrite = [](std::vector<uint8_t>& d) { claimVersion(d, "0.0.1"); };
    RemoteSession session("127.0.0.1", relay.port(), "Bot", 0, "");
    PlayDriver driver(session);
    driver.run(
        10.0, [&](double) { relay.pump(); }, [&] { return session.status() != static_cast<int>(SessionStatus::Connecting); });
    EXPECT_EQ(session.status(), static_cast<int>(SessionStatus::Failed)) << server.log();
    EXPECT_EQ(session.error(), "The server runs version 0.4.0 of the game, and this is 0.0.1.");
    EXPECT_EQ(session.serverVersion(), kGameVersion);
    EXPECT_TRUE(session.serverAnswered());
}

TEST(RemoteServer, StoppingTheServerEndsTheGameWithItsNotice) {
    SKIP_WITHOUT_SERVER();
    ServerProcess server({"--seed", "7"}, "0\nBack after the update\n");
    ASSERT_TRUE(server.started());
    RemoteSession session("127.0.0.1", server.port, "Bot", 0, "");
    PlayDriver driver(session);
    driver.run(
        10.0, [](double) {},
        [&] { return session.state() == RemoteSession::State::Playing && !session.notice().empty(); });
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error() << "\n" << server.log();
    EXPECT_EQ(session.notice(), "Back after the update");
    EXPECT_EQ(session.shutdownSeconds(), -1.0f);

    // The stop signal: the server disconnects everyone with the shutdown reason. The wait for
    // the program to end runs beside the session, which must keep servicing its connection.
    std::thread stopper([&server] { EXPECT_EQ(server.stop(SIGTERM), 0); });
    driver.run(
        5.0, [](double) {}, [&] { return session.status() == static_cast<int>(SessionStatus::Failed); });
    stopper.join();
    EXPECT_EQ(session.error(), "The server shut down. Back after the update") << server.log();
}

TEST(RemoteServer, KeepsPlayingThroughLossAndDelay) {
    SKIP_WITHOUT_SERVER();
    ServerProcess server({"--seed", "31337", "--bots", "1"});
    ASSERT_TRUE(server.started());
    LossyRelay relay(server.port, 5);
    relay.toServer.loss = relay.toClient.loss = 0.05;
    relay.toServer.delay = relay.toClient.delay = 0.1;
    relay.toServer.jitter = relay.toClient.jitter = 0.01;
    RemoteSession session("127.0.0.1", relay.port(), "Bot", 0, "");
    PlayDriver driver(session);
    driver.run(9.0, [&](double) { relay.pump(); });
    driver.print("vexmor-server, 5 % loss, 100 ms each way");
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error() << "\n" << server.log();
    EXPECT_GT(relay.lost, 10u);
    EXPECT_GT(session.corrections().views, 100u) << "views kept coming";
    EXPECT_GE(driver.figures.pingMean(), 180.0f);
    EXPECT_EQ(session.corrections().jumps, 0u);
}

TEST(RemoteServer, FollowsTheNextLevel) {
    SKIP_WITHOUT_SERVER();
    if (!testing_support::envSwitch("VEXMOR_LONG_TESTS")) {
        GTEST_SKIP() << "a level takes minutes to play through; run with VEXMOR_LONG_TESTS=1";
    }
    ServerProcess server({"--seed", "11", "--bots", "15"});
    ASSERT_TRUE(server.started());
    RemoteSession session("127.0.0.1", server.port, "Bot", 0, "");
    PlayDriver driver(session);
    driver.run(10.0, [](double) {}, [&] { return session.state() == RemoteSession::State::Playing; });
    const uint32_t first = session.levelCounter();
    driver.run(
        600.0, [](double) {},
        [&] { return session.levelCounter() != first || session.status() == static_cast<int>(SessionStatus::Failed); });
    ASSERT_EQ(session.state(), RemoteSession::State::Playing) << session.error() << "\n" << server.log();
    EXPECT_EQ(session.level(), 2);
    driver.run(2.0, [](double) {});
    EXPECT_EQ(session.view().levelsStarted, session.levelCounter());
    driver.print("vexmor-server, a whole level");
}
