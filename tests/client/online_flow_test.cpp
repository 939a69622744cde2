// The online flow against a fake website on 127.0.0.1: sign-in in one or two steps, the ticket,
// a real vexmor-server joined and played on, and every way a join can fail ending on a screen
// with its sentence.
#include <gtest/gtest.h>

#include <fstream>

#include "online_fixture.h"
#include "server/server_process.h"
#include "session/remote_session.h"

namespace {

using testing_support::HttpExchange;

bool isRemote(const ClientApp& app) { return dynamic_cast<const vxm::RemoteSession*>(app.session.get()) != nullptr; }

// A UDP port on 127.0.0.1 where nothing answers.
std::string silentAddress() { return "127.0.0.1:" + std::to_string(server_test::freeUdpPort()); }

TEST_F(OnlineFlow, SignsInJoinsARealServerPlaysLeavesAndSignsOut) {
    const std::string keyFile = (folder / "website.pem").string();
    std::ofstream(keyFile) << site.ticketKey().publicKeyPem();
    const uint16_t port = server_test::freeUdpPort();
    server_test::ServerProcess server({"--port", std::to_string(port), "--bind", "127.0.0.1", "--auth-key", keyFile});
    ASSERT_TRUE(server.waitForOutput("Listening", 60.0)) << server.out() << server.err();
    site.setGameServer("127.0.0.1:" + std::to_string(port));

    start();
    ASSERT_TRUE(signIn("ann@example.com", "hunter22"));
    EXPECT_EQ(a().screen, Screen::Online);
    EXPECT_EQ(a().signedInName, "Ann");
    ASSERT_EQ(site.liveTokens().size(), 1u);
    EXPECT_EQ(a().token, site.liveTokens()[0]);
    EXPECT_EQ(a().passwordField, "");
    EXPECT_EQ(a().loginField, "ann@example.com");
    EXPECT_EQ(a().formError, "");  // a --frames-free run without persist saves nothing and says nothing

    a().chosenRole = 2;
    a().onAction(ScreenAction::JoinOnline);
    EXPECT_EQ(a().screen, Screen::Connecting);
    EXPECT_EQ(a().connectingTitle, "SIGNING IN");
    EXPECT_EQ(a().pendingCallKind, WebsiteCallKind::ReleaseCheck);
    ASSERT_TRUE(runUntil([&] { return a().screen != Screen::Connecting || a().connectingTitle == "CONNECTING"; }));
    EXPECT_EQ(a().connectAddress, "127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(isRemote(a()));
    ASSERT_TRUE(runUntil([&] { return a().screen != Screen::Connecting; })) << server.out();
    ASSERT_EQ(a().screen, Screen::Playing) << a().errorText << "\n" << server.out();
    EXPECT_EQ(a().demoSession, nullptr);

    // The ticket the server took came from the website, with the token of this sign-in.
    ASSERT_EQ(site.tickets().size(), 1u);
    for (const HttpExchange& e : site.exchanges()) {
        if (e.target == "/api/game/ticket") {
            EXPECT_EQ(e.header("authorization"), "Bearer " + a().token);
        }
    }
    EXPECT_TRUE(server.waitForOutput("Ann joined as HEALER", 60.0)) << server.out();

    // A few seconds of play: the server's views keep coming and the game stays up.
    const uint32_t firstTick = a().session->view().tick;
    EXPECT_FALSE(runUntil([&] { return a().screen != Screen::Playing; }, 3.0));
    EXPECT_GT(a().session->view().tick, firstTick + 60);
    EXPECT_EQ(a().session->status(), static_cast<int>(vxm::SessionStatus::Playing));

    a().onAction(ScreenAction::LeaveGame);
    EXPECT_EQ(a().screen, Screen::Title);
    EXPECT_EQ(a().session, nullptr);
    EXPECT_FALSE(a().joinedViaOnline);
    EXPECT_TRUE(server.waitForOutput("Ann left", 60.0)) << server.out();

    const std::string token = a().token;
    a().onAction(ScreenAction::SignOut);
    EXPECT_EQ(a().screen, Screen::Online);
    EXPECT_EQ(a().token, "");
    EXPECT_EQ(a().signedInName, "");
    EXPECT_EQ(a().formError, "Signed out.");
    ASSERT_TRUE(runUntil([&] { return site.liveTokens().empty(); }));
    EXPECT_EQ(site.count("POST", "/api/game/logout"), 1);
}

TEST_F(OnlineFlow, SecondFactorStepsAndFailuresClearTheRightFields) {
    start();
    // A wrong password shows the website's sentence and empties only the password.
    ASSERT_TRUE(signIn("bob", "wrong"));
    EXPECT_EQ(a().formError, "That name or email and password don't match an account.");
    EXPECT_EQ(a().loginField, "bob");
    EXPECT_EQ(a().passwordField, "");
    EXPECT_EQ(a().token, "");

    ASSERT_TRUE(signIn("bob", "swordfish"));
    ASSERT_FALSE(a().pendingTwoFactor.empty());
    EXPECT_EQ(a().token, "");
    const std::string pending = a().pendingTwoFactor;

    // SubmitCode without a code sends nothing.
    a().onAction(ScreenAction::SubmitCode);
    EXPECT_EQ(a().pendingCallKind, WebsiteCallKind::None);

    // A wrong code keeps the step and empties the code.
    a().codeField = "000000";
    a().onAction(ScreenAction::SubmitCode);
    ASSERT_TRUE(settle());
    EXPECT_EQ(a().formError, "That code isn't right.");
    EXPECT_EQ(a().pendingTwoFactor, pending);
    EXPECT_EQ(a().codeField, "");

    // Any other failure (the pending sign-in ran out) goes back to the first step.
    a().pendingTwoFactor = "pending-gone";
    a().codeField = "424242";
    a().onAction(ScreenAction::SubmitCode);
    ASSERT_TRUE(settle());
    EXPECT_EQ(a().formError, "That sign-in took too long. Start again.");
    EXPECT_EQ(a().pendingTwoFactor, "");
    EXPECT_EQ(a().codeField, "");

    // START AGAIN leaves the step with the name kept.
    ASSERT_TRUE(signIn("bob", "swordfish"));
    a().codeField = "1";
    a().onAction(ScreenAction::LeaveCodeStep);
    EXPECT_EQ(a().pendingTwoFactor, "");
    EXPECT_EQ(a().codeField, "");
    EXPECT_EQ(a().loginField, "bob");

    ASSERT_TRUE(signIn("bob", "swordfish"));
    a().codeField = "424242";
    a().onAction(ScreenAction::SubmitCode);
    ASSERT_TRUE(settle());
    EXPECT_EQ(a().signedInName, "Bob");
    EXPECT_EQ(a().token, site.liveTokens().at(0));
    EXPECT_EQ(a().pendingTwoFactor, "");
    EXPECT_EQ(a().codeField, "");
    EXPECT_EQ(a().formError, "");
}

TEST_F(OnlineFlow, SignInIsSentOnlyWithBothFieldsAndNoCallPending) {
    start();
    a().openOnlineScreen();
    for (const auto& [login, password] : {std::pair{"", "pw"}, std::pair{"ann", ""}}) {
        a().loginField = login;
        a().passwordField = password;
        a().onAction(ScreenAction::SignIn);
        EXPECT_EQ(a().pendingCallKind, WebsiteCallKind::None) << login << "/" << password;
        EXPECT_EQ(a().formError, "");
    }
    a().loginField = "ann@example.com";
    a().passwordField = "hunter22";
    a().onAction(ScreenAction::SignIn);
    a().onAction(ScreenAction::SignIn);  // while the first is pending: nothing
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("POST", "/api/game/login"), 1);

    // Back forgets the password but keeps the name, and abandons a pending call.
    a().passwordField = "x";
    a().onAction(ScreenAction::Back);
    EXPECT_EQ(a().screen, Screen::Title);
    EXPECT_EQ(a().loginField, "ann@example.com");
    EXPECT_EQ(a().passwordField, "");
}

TEST_F(OnlineFlow, JoinWhileSignedOutOnlyOpensTheOnlineScreen) {
    start();
    a().onAction(ScreenAction::JoinOnline);
    EXPECT_EQ(a().screen, Screen::Online);
    EXPECT_EQ(a().pendingCallKind, WebsiteCallKind::None);
}

TEST_F(OnlineFlow, ATokenOptionSignsInForThisRunOnly) {
    Options o = options();
    o.token = "given-token";
    o.online = true;
    start(o);
    // --online with a token joins at once; the name is unknown until the ticket answer names it.
    EXPECT_EQ(a().screen, Screen::Connecting);
    EXPECT_EQ(a().token, "given-token");
    EXPECT_EQ(a().signedInName, "");
    EXPECT_EQ(a().startupReleaseCheck, nullptr);  // the join asks for the release itself
    ASSERT_TRUE(runUntil([&] { return a().screen != Screen::Connecting; }));
    // The website does not know this token: signed out, back on the form with its sentence.
    EXPECT_EQ(a().screen, Screen::Online);
    EXPECT_EQ(a().token, "");
    EXPECT_EQ(a().formError, "You were signed out. Sign in again.");
}

// Every failed join ends on a screen with its sentence; the cases differ in what the website and
// the game server do.
TEST_F(OnlineFlow, FailedJoinsEndOnAScreenWithTheirSentence) {
    struct Case {
        const char* name;
        std::string server;  // what the ticket answer names
        const char* status;
        Screen screen;
        std::string text;
    };
    const std::string silent = silentAddress();
    const uint16_t silentPort = static_cast<uint16_t>(std::stoi(silent.substr(silent.find(':') + 1)));
    const Case cases[] = {
        {"no server named", "", "online", Screen::Error, "The website did not say where the game server is."},
        {"bad address", "127.0.0.1:99999", "online", Screen::Error, "'127.0.0.1:99999' is not a server address."},
        {"silent server, website says online", silent, "online", Screen::Error,
         "The server is up, but the game could not reach it. Something on the way may be blocking UDP port " +
             std::to_string(silentPort) + "."},
        {"silent server, website unsure", silent, "unknown", Screen::Error, "Could not reach the server"},
        {"maintenance", silent, "maintenance", Screen::ServerDown, "Back soon."},
    };
    start();
    ASSERT_TRUE(signIn("ann@example.com", "hunter22"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site.setGameServer(c.server);
        site.setStatus(c.status, "Back soon.");
        a().onAction(ScreenAction::JoinOnline);
        // Sessions time out by their own clock: frames of 0.1 s get there quickly.
        ASSERT_TRUE(runUntil([&] { return a().screen != Screen::Connecting; }, 60.0, 0.1f));
        EXPECT_EQ(a().screen, c.screen);
        if (c.screen == Screen::Error) {
            EXPECT_EQ(a().errorTitle, "COULD NOT CONNECT");
            EXPECT_EQ(a().errorText, c.text);
            EXPECT_TRUE(a().errorRetry);
        } else {
            EXPECT_EQ(a().serverDownTitle, "DOWN FOR MAINTENANCE");
            EXPECT_EQ(a().serverDownText, c.text);
            EXPECT_FLOAT_EQ(a().serverDownCountdown, 60.0f);
        }
        EXPECT_EQ(a().session, nullptr);
    }

    // The server-down countdown joins again by itself.
    const int tickets = site.count("POST", "/api/game/ticket");
    a().serverDownCountdown = 0.05f;
    site.setGameServer("");
    ASSERT_TRUE(runUntil([&] { return a().screen == Screen::Error; }));
    EXPECT_EQ(site.count("POST", "/api/game/ticket"), tickets + 1);
    EXPECT_EQ(a().errorText, "The website did not say where the game server is.");

    // Back from an Error screen of the online flow leads to the Online screen.
    a().onAction(ScreenAction::Back);
    EXPECT_EQ(a().screen, Screen::Online);
}

TEST_F(OnlineFlow, AnUnreachableWebsiteIsNamedWhenTheServerIsSilentToo) {
    Options o = options();
    o.api = "https://127.0.0.1:9";  // nothing listens there
    start(o);
    a().token = "some-token";
    a().signInLoaded = true;
    a().joinedViaOnline = true;
    a().onJoinFailed("Could not reach the server", false, "");
    EXPECT_EQ(a().connectingTitle, "CHECKING THE SERVER");
    ASSERT_TRUE(settle());
    EXPECT_EQ(a().screen, Screen::Error);
    EXPECT_EQ(a().errorText, "Could not reach the game server, nor 127.0.0.1:9. Check your internet connection.");
}

TEST_F(OnlineFlow, CancelLeavesAJoinForTheOnlineScreenAndADirectConnectForTheTitle) {
    start();
    ASSERT_TRUE(signIn("ann@example.com", "hunter22"));
    site.setGameServer(silentAddress());
    a().onAction(ScreenAction::JoinOnline);
    ASSERT_TRUE(runUntil([&] { return a().session != nullptr; }));
    a().onAction(ScreenAction::Cancel);
    EXPECT_EQ(a().screen, Screen::Online);
    EXPECT_EQ(a().session, nullptr);
    EXPECT_FALSE(a().token.empty());

    Options direct = options();
    direct.hasConnect = true;
    direct.connect = silentAddress();
    start(direct);
    EXPECT_EQ(a().screen, Screen::Connecting);
    EXPECT_TRUE(isRemote(a()));
    a().onAction(ScreenAction::Cancel);
    EXPECT_EQ(a().screen, Screen::Title);
    EXPECT_EQ(a().session, nullptr);
    EXPECT_NE(a().demoSession, nullptr);
}

// With or without the pause preview, which waits for a game that never begins.
TEST_F(OnlineFlow, ADirectConnectThatFailsShowsTheSessionsErrorWithoutRetry) {
    for (const char* show : {"", "pause"}) {
        SCOPED_TRACE(show);
        Options direct = options();
        direct.hasConnect = true;
        direct.connect = silentAddress();
        direct.show = show;
        start(direct);
        EXPECT_EQ(a().screen, Screen::Connecting);
        ASSERT_TRUE(runUntil([&] { return a().screen != Screen::Connecting; }, 60.0, 0.1f));
        EXPECT_EQ(a().screen, Screen::Error);
        EXPECT_EQ(a().errorText, "Could not reach the server");
        EXPECT_FALSE(a().errorRetry);
    }
    EXPECT_EQ(site.count("GET", "/api/status"), 0);  // only the online flow asks the website
}

}  // namespace
