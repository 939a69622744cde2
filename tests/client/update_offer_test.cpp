// The update offer against a fake website that serves a signed test release: offered at start or
// when joining, downloaded with visible progress, installed into the test's own game folder, and
// the restart command that follows; and every release the game refuses to install, with its
// sentence.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include "online_fixture.h"
#include "update/process.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UpdateOffer : public OnlineFlow {
protected:
    // A release archive as the game is packed: one folder holding the program. The new program is
    // a script that writes the arguments it was started with beside itself.
    std::string releaseArchive(const std::string& version) {
        const fs::path staging = folder / ("staging-" + version);
        fs::create_directories(staging / "vex-mor");
        const fs::path program = staging / "vex-mor" / "vexmor";
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/started-with\"\n";
        fs::permissions(program, fs::perms::owner_all);
        std::ofstream(staging / "vex-mor" / "notes.txt") << "version " << version << "\n";
        const fs::path archive = staging / "release.tar.gz";
        EXPECT_TRUE(update::runProcess("/usr/bin/tar", {"-czf", archive.string(), "-C", staging.string(), "vex-mor"},
                                       true, 60));
        return readFile(archive);
    }

    testing_support::FakeWebsite::Release release(const std::string& version) {
        testing_support::FakeWebsite::Release r;
        r.version = version;
        r.archive = releaseArchive(version);
        return r;
    }

    // The app trusts the fake website's release key in place of the game's own.
    ClientApp& startTrusting(const Options& o) {
        ClientApp& app = start(o);
        app.releaseKeys = {site.releaseKey().publicKey};
        return app;
    }
};

TEST_F(UpdateOffer, ANewerSignedReleaseFoundAtStartIsInstalledWithProgressAndRestarts) {
    testing_support::FakeWebsite::Release r = release("0.5.0");
    // Slow enough that the download is seen half done.
    r.pieceBytes = 64;
    r.pieceDelayMs = 25;
    site.setRelease(r);
    std::ofstream(folder / "game" / "vexmor") << "the old program";

    startTrusting(options());
    ASSERT_NE(a().startupReleaseCheck, nullptr);
    ASSERT_TRUE(runUntil([&] { return a().screen == Screen::Update; }));
    EXPECT_FALSE(a().updateFromOnline);
    EXPECT_EQ(a().offeredRelease.version, "0.5.0");
    EXPECT_EQ(a().updateBytesTotal, static_cast<int64_t>(r.archive.size()));
    EXPECT_EQ(a().updateMessage, "");
    ASSERT_NE(a().install, nullptr);

    bool sawPartway = false;
    bool sawDownloading = false;
    ASSERT_TRUE(runUntil([&] {
        sawDownloading = sawDownloading || a().updateScreenMode == 1;
        sawPartway = sawPartway || (a().updateBytesDone > 0 && a().updateBytesDone < a().updateBytesTotal);
        return a().quit || a().updateScreenMode == 3;
    }));
    ASSERT_TRUE(a().quit) << a().updateMessage;
    EXPECT_TRUE(a().restartRequested);
    EXPECT_TRUE(sawDownloading);
    EXPECT_TRUE(sawPartway);

    // The new files are in the test's game folder, the old program set aside until the next start.
    EXPECT_EQ(readFile(folder / "game" / "notes.txt"), "version 0.5.0\n");
    EXPECT_EQ(readFile(folder / "game" / "vexmor.old"), "the old program");

    // The restart starts the new program of that folder with the same arguments, the token too.
    const std::vector<std::string> args = restartArguments({"--name", "Sam", "--token", "secret"}, false);
    const update::ProgramStart command = update::restartCommand(folder / "game", args);
    EXPECT_EQ(command.program, folder / "game" / "vexmor");
    ASSERT_TRUE(update::runProcess(command.program, command.args, true, 60));
    EXPECT_EQ(readFile(folder / "game" / "started-with"), "--name\nSam\n--token\nsecret\n");
}

TEST_F(UpdateOffer, RestartAfterAnOnlineOfferAddsOnlineOnce) {
    EXPECT_EQ(restartArguments({"--mute"}, true), (std::vector<std::string>{"--mute", "--online"}));
    EXPECT_EQ(restartArguments({"--online", "--mute"}, true), (std::vector<std::string>{"--online", "--mute"}));
    EXPECT_EQ(restartArguments({"--mute"}, false), (std::vector<std::string>{"--mute"}));
}

TEST_F(UpdateOffer, AStartupOfferWaitsForTheTitleAndTheSameVersionOffersNothing) {
    site.setRelease(release("0.4.0"));
    startTrusting(options());
    ASSERT_TRUE(runUntil([&] { return a().startupReleaseCheck == nullptr; }));
    EXPECT_FALSE(a().updateAvailable);
    EXPECT_EQ(a().screen, Screen::Title);

    site.setRelease(release("0.6.1"));
    Options o = options();
    o.play = true;
    startTrusting(o);
    // play starts no release check; start one as the title does and answer it while playing.
    a().startupReleaseCheck = std::make_unique<HttpCall>(latestReleaseRequest(a().baseUrl));
    ASSERT_TRUE(runUntil([&] { return a().startupReleaseCheck == nullptr; }));
    EXPECT_TRUE(a().updateAvailable);
    EXPECT_EQ(a().screen, Screen::Playing);
    a().onAction(ScreenAction::LeaveGame);
    ASSERT_TRUE(runUntil([&] { return a().screen == Screen::Update; }));
    EXPECT_FALSE(a().updateAvailable);
    EXPECT_EQ(a().offeredRelease.version, "0.6.1");
}

// Releases the game will not install: the Update screen says why, starts nothing, and still
// offers the download page.
TEST_F(UpdateOffer, RefusedReleasesAreExplained) {
    struct Case {
        const char* name;
        std::string version;
        bool signedWell;
        bool forThisPlatform;
        std::string serverVersion;  // the refusing server's version; empty: a start-up offer
        std::string message;
    };
    const Case cases[] = {
        {"unsigned", "0.5.0", false, true, "", "Its download isn't signed as a release of the game, so the game won't install it itself."},
        {"other platform only", "0.5.0", true, false, "", "It isn't out for Linux yet."},
        {"older, as the server runs", "0.3.9", true, true, "0.3.9",
         "It is older than yours, and the game updates itself only to newer versions."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeWebsite::Release r = release(c.version);
        r.signedWell = c.signedWell;
        r.forThisPlatform = c.forThisPlatform;
        site.setRelease(r);
        startTrusting(options());
        if (c.serverVersion.empty()) {
            ASSERT_TRUE(runUntil([&] { return a().screen == Screen::Update; }));
            EXPECT_FALSE(a().updateFromOnline);
        } else {
            // A server of that version refused the join: its version is offered even though older.
            a().token = "token";
            a().joinedViaOnline = true;
            a().onJoinFailed("This server runs version 0.3.9.", true, c.serverVersion);
            EXPECT_EQ(a().connectingTitle, "CHECKING FOR UPDATES");
            ASSERT_TRUE(runUntil([&] { return a().screen == Screen::Update; }));
            EXPECT_TRUE(a().updateFromOnline);
        }
        EXPECT_EQ(a().updateScreenMode, 0);
        EXPECT_EQ(a().install, nullptr);
        EXPECT_EQ(a().updateMessage, c.message);
        EXPECT_TRUE(fs::is_empty(folder / "game"));
    }
}

TEST_F(UpdateOffer, AJoinGoesStraightToTheTicketUnlessSomethingNewerIsOut) {
    site.setRelease(release("0.4.0"));
    startTrusting(options());
    a().token = "token";
    a().signInLoaded = true;
    a().onAction(ScreenAction::JoinOnline);
    ASSERT_TRUE(runUntil([&] { return a().screen != Screen::Connecting; }));
    // The fake website does not know the token, so the ticket call signs out: it was asked for.
    EXPECT_EQ(site.count("POST", "/api/game/ticket"), 1);
    EXPECT_EQ(a().screen, Screen::Online);

    // A refusal for another version while the website offers nothing newer nor the server's
    // version: the refusal itself is shown.
    a().token = "token";
    a().joinedViaOnline = true;
    a().onJoinFailed("This server runs version 0.3.8.", true, "0.3.8");
    ASSERT_TRUE(settle());
    EXPECT_EQ(a().screen, Screen::Error);
    EXPECT_EQ(a().errorText, "This server runs version 0.3.8.");
    EXPECT_TRUE(a().errorRetry);
    EXPECT_EQ(a().refusalText, "");
    EXPECT_EQ(site.count("POST", "/api/game/ticket"), 1);
}

TEST_F(UpdateOffer, BackCancelsADownloadButNotAnInstallation) {
    testing_support::FakeWebsite::Release r = release("0.5.0");
    r.pieceBytes = 16;
    r.pieceDelayMs = 200;  // a download that takes far longer than the test
    site.setRelease(r);
    startTrusting(options());
    ASSERT_TRUE(runUntil([&] { return a().screen == Screen::Update; }));
    ASSERT_NE(a().install, nullptr);
    a().onAction(ScreenAction::Back);
    EXPECT_EQ(a().screen, Screen::Title);
    EXPECT_EQ(a().install, nullptr);

    // Held in the installing phase until the test lets go.
    r.pieceBytes = 0;
    r.pieceDelayMs = 0;
    site.setRelease(r);
    std::mutex mutex;
    std::condition_variable changed;
    bool installing = false;
    bool letGo = false;
    a().installOptions.onInstalling = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        installing = true;
        changed.notify_all();
        changed.wait(lock, [&] { return letGo; });
    };
    a().openUpdate(true);
    ASSERT_TRUE(runUntil([&] { return a().updateScreenMode == 2; }));
    a().onAction(ScreenAction::Back);
    EXPECT_EQ(a().screen, Screen::Update);
    EXPECT_NE(a().install, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(installing);
        letGo = true;
        changed.notify_all();
    }
    ASSERT_TRUE(runUntil([&] { return a().quit; }));
    EXPECT_TRUE(a().restartRequested);
    EXPECT_TRUE(a().updateFromOnline);
}

TEST_F(UpdateOffer, AFailedInstallationSaysWhyAndTryAgainStartsAfresh) {
    testing_support::FakeWebsite::Release r = release("0.5.0");
    const std::string good = r.archive;
    r.archive = "not an archive at all";
    site.setRelease(r);
    startTrusting(options());
    ASSERT_TRUE(runUntil([&] { return a().screen == Screen::Update; }));
    ASSERT_TRUE(runUntil([&] { return a().updateScreenMode == 3; }));
    EXPECT_EQ(a().install, nullptr);
    ASSERT_FALSE(a().updateMessage.empty());
    EXPECT_EQ(a().updateMessage.back(), '.');
    EXPECT_EQ(a().updateMessage, "Could not unpack the download.");
    EXPECT_FALSE(a().quit);

    // The website now serves a good archive for the release it signed anew.
    r.archive = good;
    site.setRelease(r);
    a().startupReleaseCheck = std::make_unique<HttpCall>(latestReleaseRequest(a().baseUrl));
    ASSERT_TRUE(runUntil([&] { return a().startupReleaseCheck == nullptr; }));
    a().onAction(ScreenAction::OpenUpdate);
    EXPECT_EQ(a().updateScreenMode, 1);
    ASSERT_TRUE(runUntil([&] { return a().quit || a().updateScreenMode == 3; }));
    EXPECT_TRUE(a().restartRequested) << a().updateMessage;
    EXPECT_EQ(readFile(folder / "game" / "notes.txt"), "version 0.5.0\n");
}

}  // namespace
