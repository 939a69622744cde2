// The real vexmor, end to end, on a virtual display: it signs in to a fake website over HTTPS (with
// and without the second factor), joins a real vexmor-server started with the website's ticket
// key, plays, leaves and signs out, and finds its saved sign-in in the keyring on the next start.
// Keys and clicks reach its window through xdotool, as a player's would.
//
// It runs in a session of its own (online_program_session.sh): a private D-Bus with a fresh,
// unlocked keyring, so the player's own keyring is never touched; elsewhere it skips.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake_website.h"
#include "server/server_process.h"
#include "website/saved_sign_in.h"

#ifdef VEXMOR_PROGRAM
namespace {

namespace fs = std::filesystem;
using server_test::ServerProcess;

bool waitFor(const std::function<bool()>& done, double seconds = 60.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class OnlineProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const char* session = std::getenv("VEXMOR_ONLINE_SESSION");
        if (session == nullptr || std::string(session) != "ready") {
            GTEST_SKIP() << "runs only inside online_program_session.sh (" << (session ? session : "not in it") << ")";
        }
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        char pattern[] = "/tmp/vexmor-online-program-XXXXXX";
        folder = ::mkdtemp(pattern);
        site.addAccount({"ann@example.com", "hunter22", "Ann", ""});
        site.addAccount({"bob", "swordfish", "Bob", "424242"});
        const fs::path key = folder / "website.pem";
        std::ofstream(key) << site.ticketKey().publicKeyPem();
        const uint16_t port = server_test::freeUdpPort();
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", std::to_string(port), "--bind", "127.0.0.1", "--auth-key", key.string()});
        ASSERT_TRUE(server->waitForOutput("Listening", 60.0)) << server->out() << server->err();
        site.setGameServer("127.0.0.1:" + std::to_string(port));
    }

    void TearDown() override {
        client.reset();
        server.reset();
        if (!folder.empty()) fs::remove_all(folder);
    }

    // The smallest window: the layout below is that of an 800 x 480 window (interface scale 0.7).
    void startClient() {
        client = std::make_unique<ServerProcess>(
            VEXMOR_PROGRAM,
            std::vector<std::string>{"--api", site.baseUrl(), "--online", "--size", "800x480", "--windowed", "--mute"},
            std::vector<std::string>{"APPDATA=" + folder.string(),
                                     "SSL_CERT_FILE=" + testing_support::LocalHttpServer::certificateFile(),
                                     "SDL_AUDIO_DRIVER=dummy"});
        ASSERT_TRUE(client->started());
        // The app asks for the latest release as it is made, once the window and the renderer are
        // up: only then is its window the one that stays (the graphics may remake the first one).
        const int asked = releaseChecks;
        ASSERT_TRUE(waitFor([&] { return site.count("GET", "/api/game/latest") > asked; })) << requests();
        releaseChecks = site.count("GET", "/api/game/latest");
        // By process: other tests may have windows of the game open on the same display.
        const std::string command = "timeout 60 xdotool search --sync --onlyvisible --pid " +
                                    std::to_string(client->pid()) + " --name '^vex-mor$' 2>/dev/null";
        FILE* search = ::popen(command.c_str(), "r");
        ASSERT_NE(search, nullptr);
        char line[64] = {};
        window = 0;
        while (std::fgets(line, sizeof line, search) != nullptr) window = std::strtoul(line, nullptr, 10);
        ::pclose(search);
        ASSERT_NE(window, 0ul) << "no window: " << requests();
        // Nothing gives the window the keyboard on a display without a window manager; it takes
        // it a few frames after being told.
        focus();
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }

    // The window needs a few frames between two steps of typing: the text of a frame goes to the
    // field being edited in that frame, and a field takes the keyboard one frame after it is
    // focused. A fresh client on a busy machine can take long over its first frames: each new try
    // of the sign-in goes slower.
    void pace() const { std::this_thread::sleep_for(std::chrono::milliseconds(1500 * slow)); }

    // Signs in through the form of a freshly started client, with the code of the second factor
    // when the account has one. A try whose keys a slow frame mixed up is not mended in place:
    // the client is closed and a new one, with empty fields, is typed into more slowly.
    void signInThroughTheForm(const testing_support::FakeAccount& account) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            slow = attempt == 0 ? 1 : 3 * attempt;
            if (attempt > 0) quitClient();
            startClient();
            const int logins = site.count("POST", "/api/game/login");
            typeLine(account.login);
            typeLine(account.password);
            if (!account.code.empty()) {
                if (!waitFor([&] { return site.count("POST", "/api/game/login") > logins; }, 30.0)) continue;
                EXPECT_TRUE(site.liveTokens().empty());
                // The code field takes the keyboard as the step opens.
                pace();
                typeLine(account.code);
            }
            if (waitFor([&] { return !site.liveTokens().empty(); }, 30.0)) break;
        }
        slow = 1;
        ASSERT_EQ(site.liveTokens().size(), 1u) << requests();
    }

    // Does the action again (up to three times) until the condition holds: a key or click that
    // reached a window in the middle of a slow frame can be lost on a loaded machine, where a
    // person would simply press again.
    bool retry(const std::function<void(int attempt)>& action, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            action(attempt);
            if (waitFor(done, 20.0)) return true;
        }
        return false;
    }

    void xdo(const std::string& args) const {
        const std::string command = "xdotool " + args + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    void focus() const { xdo("windowfocus " + std::to_string(window)); }
    // Types the text and Return into the field being edited.
    void typeLine(const std::string& text) const {
        focus();
        pace();
        xdo("type --delay " + std::to_string(120 * slow) + " '" + text + "'");
        pace();
        xdo("key Return");
        pace();
    }
    void click(int x, int y) const {
        xdo("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y));
        pace();
        xdo("click 1");
        pace();
    }
    // Button centres at 800 x 480: PLAY on the signed-in online screen; the online game menu's
    // DISCONNECT and SIGN OUT.
    void clickPlay() const { click(400, 291); }
    void clickDisconnect() const { click(400, 313); }
    void clickSignOut() const { click(400, 359); }

    // PLAY starts the join with a release check; once it has, the same spot is the Connecting
    // screen's CANCEL, so the click is repeated only while nothing has started.
    void joinWithPlay() {
        const int asked = site.count("GET", "/api/game/latest");
        ASSERT_TRUE(retry([&](int) { clickPlay(); }, [&] { return site.count("GET", "/api/game/latest") > asked; }))
            << requests();
    }

    // Esc in an online game opens its menu; the game goes on behind it.
    void openGameMenu() const {
        focus();
        pace();
        xdo("key Escape");
        pace();
    }

    void playAFewSeconds() const {
        focus();
        pace();
        xdo("keydown d");
        xdo("mousedown 1");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        xdo("mouseup 1");
        xdo("keyup d");
        xdo("key space");
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    // What the website was asked and what the client said, for a failure's message.
    std::string requests() const {
        std::ostringstream seen;
        seen << "website requests:\n";
        for (const auto& e : site.exchanges()) seen << e.method << ' ' << e.target << '\n';
        seen << "client: " << client->out() << client->err();
        return seen.str();
    }

    void quitClient() {
        client->signal(SIGTERM);  // SDL turns it into a quit request, as closing the window does
        const std::optional<int> code = client->waitExit(60.0);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 0) << client->err();
    }

    testing_support::FakeWebsite site;
    fs::path folder;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerProcess> client;
    unsigned long window = 0;
    int releaseChecks = 0;
    int slow = 1;
};

TEST_F(OnlineProgram, SignsInPlaysLeavesAndIsStillSignedInAtTheNextStart) {
    signInThroughTheForm({"ann@example.com", "hunter22", "Ann", ""});
    const std::string token = site.liveTokens()[0];
    // The sign-in is kept in the keyring, never in a file of the game.
    ASSERT_TRUE(waitFor([&] { return loadSavedSignIn(site.baseUrl()).token == token; }));
    EXPECT_EQ(loadSavedSignIn(site.baseUrl()).name, "Ann");

    joinWithPlay();
    ASSERT_TRUE(server->waitForOutput("Ann joined", 60.0)) << server->out();
    playAFewSeconds();
    EXPECT_EQ(occurrences(server->out(), "Ann left"), 0) << server->out();

    ASSERT_TRUE(retry([&](int) { openGameMenu(); clickDisconnect(); },
                      [&] { return occurrences(server->out(), "Ann left") == 1; }))
        << server->out();
    quitClient();
    EXPECT_TRUE(fs::exists(folder / "vex-mor" / "settings.ini"));

    // The next start finds the sign-in and joins at once, with a new ticket and no password.
    const int logins = site.count("POST", "/api/game/login");
    startClient();
    ASSERT_TRUE(waitFor([&] { return occurrences(server->out(), "Ann joined") == 2; })) << server->out();
    EXPECT_EQ(site.count("POST", "/api/game/login"), logins);
    EXPECT_EQ(site.tickets().size(), 2u);

    ASSERT_TRUE(retry([&](int) { openGameMenu(); clickSignOut(); }, [&] { return site.liveTokens().empty(); }));
    EXPECT_EQ(site.count("POST", "/api/game/logout"), 1);
    EXPECT_TRUE(waitFor([&] { return loadSavedSignIn(site.baseUrl()).token.empty(); }));
    EXPECT_TRUE(waitFor([&] { return occurrences(server->out(), "Ann left") == 2; })) << server->out();
    quitClient();
}

TEST_F(OnlineProgram, SignsInWithTheSecondFactorAndJoins) {
    signInThroughTheForm({"bob", "swordfish", "Bob", "424242"});
    EXPECT_GE(site.count("POST", "/api/game/login/2fa"), 1);

    joinWithPlay();
    ASSERT_TRUE(server->waitForOutput("Bob joined", 60.0)) << server->out();
    playAFewSeconds();
    // Closing the game while playing leaves the server at once.
    quitClient();
    EXPECT_TRUE(waitFor([&] { return occurrences(server->out(), "Bob left") == 1; })) << server->out();
    // Still signed in for the next start.
    EXPECT_EQ(loadSavedSignIn(site.baseUrl()).name, "Bob");
}

}  // namespace
#endif
