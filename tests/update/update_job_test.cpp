/*
 * Runs whole updates against a local HTTPS server that serves a release packed and signed by the
 * test, then checks the phase, the error sentence, the requests made and the game and download
 * folders afterwards. The WholeUpdate fixture keeps the served archive and the reply's status,
 * size and pacing in fields that its serve callback reads on every request, so a case changes the
 * reply by changing those fields before it builds an Install. An Install goes on by itself once
 * constructed, so each test polls its atomic phase through waitUntil and finished, or holds it
 * still in an onInstalling or onDownloaded hook guarded by a mutex and condition variable. Two
 * smaller suites cover naming the private download folder and the downloaded file.
 */
#include "update/update_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "local_http_server.h"
#include "update/install.h"
#include "update/process.h"
#include "update_fixture.h"
#include "website/background_jobs.h"
#include "website/http.h"

namespace fs = std::filesystem;
using testing_support::HttpExchange;
using testing_support::HttpReply;
using testing_support::LocalHttpServer;
using update::Install;
using update::InstallPhase;
using update::Release;
using update_test::listing;
using update_test::readFile;
using update_test::SigningKey;
using update_test::TempFolder;
using update_test::writeFile;

namespace {

// The new version's program: records how it was started, so the restart can be checked.
const char kNewProgram[] = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/started-with\"\n";

// Polls up to 6000 times with 10 ms sleeps, so about a minute at most, then asks done() once more
// so a condition that turned true after the last sleep still counts.
bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 6000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// Done and Failed are the two end phases; the tests wait on either and then check which one was
// reached.
bool finished(const Install& install) {
    const InstallPhase phase = install.state().phase.load();
    return phase == InstallPhase::Done || phase == InstallPhase::Failed;
}

// A game folder with version 0.4.0 installed, a signed 0.5.0 release of it served over HTTPS, and
// a temporary folder of the test's own for the download.
class WholeUpdate : public ::testing::Test {
protected:
    // Trusts the local server's certificate so the HTTPS download to it can go through; reset in
    // TearDown.
    void SetUp() override {
        setTrustedCertificateFile(LocalHttpServer::certificateFile());
        writeFile(game() / "vexmor", "old game");
        writeFile(game() / "README.md", "old readme");
        // settings.ini is not in the release, so the install must leave it alone.
        writeFile(game() / "settings.ini", "name=Ann");
        fs::create_directories(temp());
        writeFile(root_ / "staging" / "game-0.5.0" / "vexmor", kNewProgram);
        // Owner read, write and execute, so the program can be started after the restart.
        fs::permissions(root_ / "staging" / "game-0.5.0" / "vexmor", fs::perms::owner_all);
        writeFile(root_ / "staging" / "game-0.5.0" / "README.md", "new readme");
        pack();
    }

    // Packs the staged release anew as the archive that is signed and served.
    void pack() {
        // Each packing gets a new archive name from the packs_ count, so packing again never
        // writes over an earlier archive.
        archive_ = readFile(update_test::makeArchive(root_ / "staging", {"game-0.5.0"},
                                                     root_ / ("release-" + std::to_string(++packs_) + ".tar.gz")));
        // served_ is what the server answers with and archive_ is what the release describes;
        // cases change served_ alone to make the two differ.
        served_ = archive_;
    }
    // Waits for every background job to end before the fixture's server and folders are torn down.
    void TearDown() override {
        waitForBackgroundJobs(60000);
        setTrustedCertificateFile("");
    }

    fs::path game() const { return root_ / "game"; }
    fs::path temp() const { return root_ / "temp"; }
    // The last two members stay null; tests that need the onInstalling or onDownloaded hook set it
    // by name on a copy.
    update::InstallOptions options() const { return {game(), temp(), nullptr, nullptr}; }

    // The release as the website describes it, read and checked as the game reads it.
    Release release(const std::string& version, const std::string& url) const {
        // Digest and size come from archive_, not served_, so any tampering with the reply shows
        // as a mismatch.
        const std::string digest = update_test::sha256Hex(archive_);
        const std::string size = std::to_string(archive_.size());
        // The key signs a line made of the version, the platform word, the size and the digest,
        // and the signature goes into the same answer.
        const std::string json = "{\"version\":\"" + version + "\",\"downloads\":{\"linux\":{\"url\":\"" + url +
                                 "\",\"sha256\":\"" + digest + "\",\"size\":" + size + ",\"signature\":\"" +
                                 key_.sign("vex-mor release " + version + " linux " + size + " " + digest) + "\"}}}";
        vxm::JsonValue answer;
        EXPECT_TRUE(vxm::parseJson(json, answer));
        // The only trusted key is the test's own, so the release counts as signed only if key_
        // signed it.
        return update::readRelease(answer, update::releasePlatform(), {key_.publicKey});
    }

    // Reads the fixture fields when the request arrives, so changes made before the Install is
    // built reach the reply.
    HttpReply serve(const HttpExchange&) const {
        HttpReply reply;
        reply.status = status_;
        reply.body = served_;
        reply.pieceBytes = pieceBytes_;
        reply.pieceDelayMs = pieceDelayMs_;
        return reply;
    }

    // root_ is declared first, so it outlives every member that uses files under it.
    TempFolder root_;
    SigningKey key_;
    std::string archive_;
    std::string served_;
    int status_ = 200;
    size_t pieceBytes_ = 0;
    int pieceDelayMs_ = 0;
    int packs_ = 0;
    // Declared last, so it is built after the fields serve reads and destroyed first, before they
    // go away.
    LocalHttpServer server_{LocalHttpServer::Transport::Tls, [this](const HttpExchange& e) { return serve(e); }};
};

}  // namespace

TEST_F(WholeUpdate, DownloadsChecksInstallsAndStartsTheNewVersion) {
    const Release offered = release("0.5.0", server_.baseUrl() + "/files/game-0.5.0.tar.gz?mirror=1");
    ASSERT_TRUE(offered.isSigned);
    {
        Install install(offered, options());
        // The total is known from the release's size before anything is downloaded.
        EXPECT_EQ(install.totalBytes(), static_cast<int64_t>(archive_.size()));
        ASSERT_TRUE(waitUntil([&] { return finished(install); }));
        EXPECT_EQ(install.state().phase.load(), InstallPhase::Done);
        EXPECT_EQ(install.state().error, "");
        EXPECT_EQ(install.state().bytesDone.load(), static_cast<int64_t>(archive_.size()));
        EXPECT_FALSE(install.cancel());  // the files are in place
    }
    // Exactly one request, and its target keeps the query string of the release's URL.
    ASSERT_EQ(server_.exchanges().size(), 1u);
    EXPECT_EQ(server_.exchanges()[0].target, "/files/game-0.5.0.tar.gz?mirror=1");
    EXPECT_TRUE(fs::is_empty(temp()));  // the download folder is gone
    EXPECT_EQ(readFile(game() / "vexmor"), kNewProgram);
    // The replaced program is kept beside the new one under an .old name.
    EXPECT_EQ(readFile(game() / "vexmor.old"), "old game");
    EXPECT_EQ(readFile(game() / "README.md"), "new readme");
    EXPECT_EQ(readFile(game() / "settings.ini"), "name=Ann");

    const update::ProgramStart restart = update::restartCommand(game(), {"--online", "--token", "secret", "--mute"});
    ASSERT_TRUE(update::runProcess(restart.program, restart.args, false));
    // The started program writes its file on its own time; checking for content as well as
    // existence avoids reading it between the file being made and being written.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(game() / "started-with") && !readFile(game() / "started-with").empty(); }));
    EXPECT_EQ(readFile(game() / "started-with"), "--online\n--token\nsecret\n--mute\n");
    // Removed so the listing after clean-up holds only the game's own files.
    fs::remove(game() / "started-with");

    update::cleanUpAfterUpdate(game());
    // After clean-up only the three files remain: the .old copy is gone.
    EXPECT_EQ(listing(game()), (std::map<std::string, std::string>{{"vexmor", std::string("file ") + kNewProgram},
                                                                   {"README.md", "file new readme"},
                                                                   {"settings.ini", "file name=Ann"}}));
}

// downloads tells whether the case is refused before any request (signature or version) or only
// after fetching the file.
TEST_F(WholeUpdate, EveryRefusalLeavesTheGameFolderAsItWas) {
    const std::string url = server_.baseUrl() + "/game-0.5.0.tar.gz";
    struct Case {
        const char* name;
        std::function<Release()> arrange;
        const char* error;
        bool downloads;
    };
    const Case cases[] = {
        {"unsigned",
         [&] {
             Release r = release("0.5.0", url);
             r.isSigned = false;
             return r;
         },
         "The download isn't signed as a release of the game", false},
        {"clear text to another host",
         [&] {
             Release r = release("0.5.0", url);
             // A clear-text URL that differs from the signed one fails with the same sentence as a
             // missing signature.
             r.url = "http://dl.vex-mor.net/game.tar.gz";
             return r;
         },
         "The download isn't signed as a release of the game", false},
        {"the running version", [&] { return release("0.4.0", url); }, "It isn't newer than the version running", false},
        {"an older version", [&] { return release("0.3.9", url); }, "It isn't newer than the version running", false},
        {"not found",
         [&] {
             // Set inside arrange; the loop puts status_ back to 200 before the next case.
             status_ = 404;
             return release("0.5.0", url);
         },
         "The website answered 404", true},
        {"one byte short",
         [&] {
             served_ = archive_.substr(0, archive_.size() - 1);
             return release("0.5.0", url);
         },
         "The download was cut short", true},
        {"one byte long",
         [&] {
             served_ = archive_ + "x";
             return release("0.5.0", url);
         },
         "The download is larger than it should be", true},
        {"same size, other bytes",
         [&] {
             served_ = archive_;
             // Flips one bit in the middle so the size matches and only the digest can tell.
             served_[served_.size() / 2] ^= 1;
             return release("0.5.0", url);
         },
         "The download is damaged: it isn't what the website said it would be", true},
        {"signed, but no game in it",
         [&] {
             // Repacking changes archive_ for good, so this case has to stay last; the archive is
             // signed properly but holds no program.
             fs::remove(root_ / "staging" / "game-0.5.0" / "vexmor");
             pack();
             return release("0.5.0", url);
         },
         "The download holds no game", true},
    };
    const std::map<std::string, std::string> before = listing(game());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a normal reply, whatever the previous case changed.
        status_ = 200;
        served_ = archive_;
        const Release offered = c.arrange();
        const size_t requests = server_.exchanges().size();
        Install install(offered, options());
        ASSERT_TRUE(waitUntil([&] { return finished(install); }));
        EXPECT_EQ(install.state().phase.load(), InstallPhase::Failed);
        EXPECT_EQ(install.state().error, c.error);
        // One more request only for cases that get as far as downloading.
        EXPECT_EQ(server_.exchanges().size(), requests + (c.downloads ? 1 : 0));
        EXPECT_EQ(listing(game()), before);
        EXPECT_TRUE(fs::is_empty(temp()));
    }
}

TEST_F(WholeUpdate, NowhereToPutTheDownload) {
    writeFile(root_ / "file", "not a folder");
    update::InstallOptions blocked = options();
    // A plain file where the download folder should go; the job fails before making any request.
    blocked.tempFolder = root_ / "file";
    const std::map<std::string, std::string> before = listing(game());
    Install install(release("0.5.0", server_.baseUrl() + "/g.tar.gz"), blocked);
    ASSERT_TRUE(waitUntil([&] { return finished(install); }));
    EXPECT_EQ(install.state().error, "There is nowhere to put the download");
    EXPECT_TRUE(server_.exchanges().empty());
    EXPECT_EQ(listing(game()), before);
}

TEST_F(WholeUpdate, CancelWhileDownloadingStopsAndCleansUp) {
    // Long enough to be caught half way: bytes that do not compress.
    std::string noise(200000, '\0');
    // A fixed-seed xorshift generator: the same bytes every run, and gzip cannot shrink them, so
    // the archive stays about 200000 bytes long.
    uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    writeFile(root_ / "staging" / "game-0.5.0" / "noise.bin", noise);
    pack();
    // 1000-byte pieces with a 20 ms delay each make the download take a few seconds, long enough
    // to cancel in the middle.
    pieceBytes_ = 1000;
    pieceDelayMs_ = 20;
    const std::map<std::string, std::string> before = listing(game());
    Install install(release("0.5.0", server_.baseUrl() + "/g.tar.gz"), options());
    // Waits for the first bytes so the cancel falls during the download rather than before it.
    ASSERT_TRUE(waitUntil([&] { return install.state().bytesDone.load() > 0; }));
    EXPECT_TRUE(install.cancel());
    ASSERT_TRUE(waitUntil([&] { return finished(install); }));
    EXPECT_EQ(install.state().phase.load(), InstallPhase::Failed);
    EXPECT_EQ(install.state().error, "Cancelled");
    EXPECT_TRUE(install.cancel());  // a failed installation may be cancelled; nothing changes
    EXPECT_TRUE(fs::is_empty(temp()));
    EXPECT_EQ(listing(game()), before);
}

TEST_F(WholeUpdate, OnceInstallingACancelIsRefusedAndDestroyingWaits) {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool go = false;
    update::InstallOptions held = options();
    // Blocks the job inside the Installing phase until the test lets it go; the lock is released
    // while it waits.
    held.onInstalling = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return go; });
        // Unlocked before sleeping so the test thread is not held on the mutex during the 200 ms.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the destructor must wait this out
    };
    auto install = std::make_unique<Install>(release("0.5.0", server_.baseUrl() + "/g.tar.gz"), held);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The 60-second bound makes a stuck job fail the test instead of hanging it.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return reached; }));
    }
    EXPECT_EQ(install->state().phase.load(), InstallPhase::Installing);
    EXPECT_FALSE(install->cancel());
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    changed.notify_all();
    // Destroys the Install on this thread; the checks after it show the destructor waited for the
    // held installation to finish.
    install.reset();
    EXPECT_EQ(readFile(game() / "vexmor"), kNewProgram);  // installed before the destructor returned
    EXPECT_TRUE(fs::exists(update::manifestPath(game())));
}

// Closing the game while a gigabyte download is being checked: the digest stops part way, whether
// the update was cancelled (the ClientApp going) or the program stops its jobs, and the job ends
// as cancelled rather than reading on to its end and calling the download damaged.
TEST_F(WholeUpdate, TheDigestOfALargeDownloadStopsWhenAsked) {
    // Signed as a gigabyte; the test makes the downloaded file that long (sparse) once it is in.
    const int64_t gigabyte = 1 << 30;
    // The digest of other bytes: reading the whole file could only end in a damaged download, so a
    // Cancelled error shows the digest stopped part way.
    const std::string digest = update_test::sha256Hex("not these bytes");
    const std::string version = "0.5.0";
    // 1 << 30 is 1073741824 bytes, the size the signature covers.
    const std::string text = "vex-mor release " + version + " linux " + std::to_string(gigabyte) + " " + digest;
    const std::string json = "{\"version\":\"" + version + "\",\"downloads\":{\"linux\":{\"url\":\"" +
                             server_.baseUrl() + "/g.tar.gz\",\"sha256\":\"" + digest +
                             "\",\"size\":" + std::to_string(gigabyte) + ",\"signature\":\"" + key_.sign(text) +
                             "\"}}}";
    vxm::JsonValue answer;
    ASSERT_TRUE(vxm::parseJson(json, answer));
    const Release offered = update::readRelease(answer, update::releasePlatform(), {key_.publicKey});
    ASSERT_TRUE(offered.isSigned);

    enum class How { Cancel, StopJobs };
    for (const How how : {How::Cancel, How::StopJobs}) {
        SCOPED_TRACE(how == How::Cancel ? "cancelled" : "jobs stopped");
        std::mutex mutex;
        std::condition_variable changed;
        bool downloaded = false;
        bool go = false;
        update::InstallOptions held = options();
        held.onDownloaded = [&](const fs::path& file) {
            // Grown to the signed size before the check, so a digest that read to the end would
            // take a long time.
            fs::resize_file(file, gigabyte);
            std::unique_lock<std::mutex> lock(mutex);
            downloaded = true;
            changed.notify_all();
            // Holds the job after the download until the test has cancelled it or started stopping
            // the jobs.
            changed.wait(lock, [&] { return go; });
        };
        Install install(offered, held);
        {
            std::unique_lock<std::mutex> lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return downloaded; }));
        }
        std::thread stopper;
        if (how == How::Cancel) {
            // Still accepted here, because the job is past the download but not yet installing.
            EXPECT_TRUE(install.cancel());
        } else {
            // stopBackgroundJobs blocks for up to its bound, so it runs on its own thread while
            // the test waits until the stop is in effect.
            stopper = std::thread([] { stopBackgroundJobs(60000); });
            ASSERT_TRUE(waitUntil([] { return backgroundJobsStopping(); }));
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            go = true;
        }
        changed.notify_all();
        // The held hook has been released, so the job goes on into the digest and must stop there.
        ASSERT_TRUE(waitUntil([&] { return finished(install); }));
        EXPECT_EQ(install.state().error, "Cancelled");
        if (stopper.joinable()) stopper.join();
        waitForBackgroundJobs(60000);
        EXPECT_TRUE(fs::is_empty(temp()));
    }
}

TEST(DownloadFolder, PrivateFreshAndNamedFromTheRandomSource) {
    const TempFolder temp;
    uint32_t next = 0;
    // The first draw gives 0x00abcdef and every later one gives 1.
    const auto draw = [&] { return next++ == 0 ? 0x00abcdefu : 0x1u; };
    const fs::path made = update::makeDownloadFolder(temp.path(), draw);
    // Each draw is written as eight hex digits, with the second draw's digits first.
    EXPECT_EQ(made, temp / "vex-mor-update-00000001" "00abcdef");
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Eight names in a row that are taken: no folder.
    fs::create_directory(temp / "vex-mor-update-0000000700000007");
    // Every draw is 7, so every name is the one already made; two draws per name over eight tries
    // makes 16 draws, then an empty path.
    int draws = 0;
    EXPECT_EQ(update::makeDownloadFolder(temp.path(), [&] { return ++draws, 7u; }), fs::path());
    EXPECT_EQ(draws, 16);
}

// The last piece of the path is kept with characters such as ?, = and % dropped; an empty piece or
// one starting with a dot gives the fallback name.
TEST(DownloadFileName, KeepsASafeLastPiece) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://dl.vex-mor.net/game-0.5.0.tar.gz", "game-0.5.0.tar.gz"},
        {"https://dl.vex-mor.net/get?a=1", "geta1"},
        {"https://dl.vex-mor.net/", "vex-mor-update"},
        {"https://dl.vex-mor.net/.hidden", "vex-mor-update"},
        {"https://dl.vex-mor.net/..", "vex-mor-update"},
        {"https://dl.vex-mor.net/%2e%2e%2fetc", "2e2e2fetc"},
        {"no-slash_at.all", "no-slash_at.all"},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(update::downloadFileName(url), name) << url;
}
