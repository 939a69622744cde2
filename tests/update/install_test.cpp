#include "update/install.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "update_fixture.h"

namespace fs = std::filesystem;
using update_test::listing;
using update_test::makeArchive;
using update_test::readFile;
using update_test::TempFolder;
using update_test::writeFile;

namespace {

// Runs `work` on a thread of its own on which the permission bits bind as they bind a player. Tests
// may run as root, whose right to override them would hide every fault of read-only folders; the
// right is dropped from that one thread only (capabilities belong to a thread), and programs it
// starts get theirs back as usual.
void runAsPlayer(const std::function<void()>& work) {
    std::thread thread([&work] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            data[cap / 32].effective &= ~(1u << (cap % 32));
        }
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
        // The bits now hold: nothing can be made in a folder without its write bit.
        const TempFolder probe;
        ASSERT_EQ(::chmod(probe.path().c_str(), 0555), 0);
        const int fd = ::open((probe / "x").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, EACCES);
        if (fd >= 0) ::close(fd);
        ::chmod(probe.path().c_str(), 0700);
        work();
    });
    thread.join();
}

// A game folder holding an installed version, and a place to build releases.
class GameFolder : public ::testing::Test {
protected:
    void SetUp() override { writeOldVersion(); }

    void writeOldVersion() {
        writeFile(game() / "vexmor", "old game");
        writeFile(game() / "vexmor-server", "old server");
        writeFile(game() / "README.md", "old readme");
        writeFile(game() / "settings.ini", "name=Ann");
        writeFile(game() / "data" / "level.bin", "level");
    }

    fs::path game() const { return root_ / "game"; }
    fs::path staging() const { return root_ / "staging"; }

    // A release archive of the named entries of the staging folder.
    fs::path archive(const std::vector<std::string>& entries) {
        return makeArchive(staging(), entries, root_ / ("release-" + std::to_string(++archives_) + ".tar.gz"));
    }

    std::vector<std::string> manifestLines() const {
        std::vector<std::string> lines;
        std::istringstream text(readFile(update::manifestPath(game())));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    TempFolder root_;
    int archives_ = 0;
};

}  // namespace

TEST_F(GameFolder, InstallsANewVersionAndTheNextStartClearsWhatWasSetAside) {
    writeFile(staging() / "game-0.5.0" / "vexmor", "new game");
    writeFile(staging() / "game-0.5.0" / "vexmor-server", "new server");
    writeFile(staging() / "game-0.5.0" / "libnew.so", "new library");
    writeFile(staging() / "game-0.5.0" / "extras" / "ignored.txt", "not installed");
    std::string error;
    ASSERT_TRUE(update::installDownload(game(), archive({"game-0.5.0"}), error)) << error;
    EXPECT_EQ(error, "");

    const std::map<std::string, std::string> installed = {
        {"vexmor", "file new game"},          {"vexmor.old", "file old game"},
        {"vexmor-server", "file new server"}, {"vexmor-server.old", "file old server"},
        {"libnew.so", "file new library"},    {"README.md", "file old readme"},
        {"settings.ini", "file name=Ann"},    {"data", "folder"},
        {"data/level.bin", "file level"},
    };
    std::map<std::string, std::string> seen = listing(game());
    const std::vector<std::string> lines = manifestLines();
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
              (std::set<std::string>{"vexmor", "vexmor-server", "libnew.so"}));
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(readFile(update::manifestPath(game())).back(), '\n');
    seen.erase(".vex-mor-update-old");
    EXPECT_EQ(seen, installed);

    update::cleanUpAfterUpdate(game());
    std::map<std::string, std::string> clean = installed;
    clean.erase("vexmor.old");
    clean.erase("vexmor-server.old");
    EXPECT_EQ(listing(game()), clean);
}

TEST_F(GameFolder, RefusedReleasesLeaveTheFolderAsItWas) {
    struct Case {
        const char* name;
        std::function<fs::path()> make;
        const char* error;
    };
    const fs::path s = staging();
    // A release folder with the game and one more file of that name.
    auto gameWith = [&](const fs::path& name, const std::string& text) {
        writeFile(s / "g" / "vexmor", "x");
        writeFile(s / "g" / name, text);
        return archive({"g"});
    };
    const Case cases[] = {
        {"not an archive", [&] { writeFile(s / "junk.tar.gz", "junk"); return s / "junk.tar.gz"; },
         "Could not unpack the download"},
        {"two folders",
         [&] {
             writeFile(s / "a" / "vexmor", "a");
             writeFile(s / "b" / "vexmor", "b");
             return archive({"a", "b"});
         },
         "Could not unpack the download"},
        {"files without a folder", [&] { writeFile(s / "vexmor", "x"); return archive({"vexmor"}); },
         "Could not unpack the download"},
        {"a link as the folder",
         [&] {
             fs::create_directory_symlink("/tmp", s / "link");
             return archive({"link"});
         },
         "Could not unpack the download"},
        {"no game", [&] { writeFile(s / "g" / "readme", "x"); return archive({"g"}); }, "The download holds no game"},
        {"game is a folder", [&] { writeFile(s / "g" / "vexmor" / "x", "x"); return archive({"g"}); },
         "The download holds no game"},
        {"game is a link",
         [&] {
             writeFile(s / "g" / "readme", "x");
             fs::create_symlink("/bin/sh", s / "g" / "vexmor");
             return archive({"g"});
         },
         "The download holds files the game won't install"},
        {"a link beside the game",
         [&] {
             writeFile(s / "g" / "vexmor", "x");
             fs::create_symlink("/etc/passwd", s / "g" / "passwd");
             return archive({"g"});
         },
         "The download holds files the game won't install"},
        {"a file with a second name in a sub-folder",
         [&] {
             writeFile(s / "g" / "vexmor", "x");
             fs::create_directories(s / "g" / "sub");
             fs::create_hard_link(s / "g" / "vexmor", s / "g" / "sub" / "copy");
             return archive({"g"});
         },
         "The download holds files the game won't install"},
        {"a hard link",
         [&] {
             writeFile(s / "g" / "vexmor", "x");
             fs::create_hard_link(s / "g" / "vexmor", s / "g" / "copy");
             return archive({"g"});
         },
         "The download holds files the game won't install"},
        {"the manifest's name", [&] { return gameWith(".vex-mor-update-old", "../../etc/passwd\n"); },
         "The download holds files the game won't install"},
        {"the swap record's name", [&] { return gameWith(".vex-mor-update-swap", "add vexmor\n"); },
         "The download holds files the game won't install"},
        {"a set-aside name", [&] { return gameWith("vexmor.old", "x"); },
         "The download holds files the game won't install"},
        {"the probe's name", [&] { return gameWith(".vex-mor-write-test", "x"); },
         "The download holds files the game won't install"},
        {"a line feed in a name", [&] { return gameWith("two\nlines", "x"); },
         "The download holds files the game won't install"},
    };
    const std::map<std::string, std::string> before = listing(game());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(staging());
        fs::create_directories(staging());
        std::string error;
        EXPECT_FALSE(update::installDownload(game(), c.make(), error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(listing(game()), before);
    }
}

// Nothing of the game's own environment reaches the archive tool: TAR_OPTIONS could make it write
// outside the unpack folder, and a PATH with another program first could run that program in place
// of the system's decompressor.
TEST_F(GameFolder, TheArchiveToolRunsInAFixedEnvironment) {
    const fs::path outside = root_ / "outside";
    writeFile(outside, "overwritten");
    writeFile(staging() / "g" / "vexmor", "new game");
    const fs::path release = root_ / "absolute.tar.gz";
    ASSERT_TRUE(update::runProcess("/usr/bin/tar", {"-czPf", release.string(), "-C", staging().string(), "g",
                                                    outside.string()}, true, 60));
    writeFile(outside, "keep");
    writeFile(root_ / "bin" / "gzip", "#!/bin/sh\ntouch '" + (root_ / "ran").string() + "'\nexec /bin/gzip \"$@\"\n");
    fs::permissions(root_ / "bin" / "gzip", fs::perms::owner_all);

    const update_test::ScopedVariable options("TAR_OPTIONS", "--absolute-names");
    const update_test::ScopedVariable path("PATH", (root_ / "bin").string() + ":" + ::getenv("PATH"));
    const std::map<std::string, std::string> before = listing(game());
    std::string error;
    EXPECT_FALSE(update::installDownload(game(), release, error));
    // The absolute name lost its leading slash and became a second folder beside "g".
    EXPECT_EQ(error, "Could not unpack the download");
    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_FALSE(fs::exists(root_ / "ran"));
    EXPECT_EQ(listing(game()), before);
}

// However the archive was packed and whoever runs the game, installed files belong to the player
// and carry no set-user-id or set-group-id bit.
TEST_F(GameFolder, InstalledFilesKeepNoOwnerOrSetIdBitOfTheArchive) {
    writeFile(staging() / "g" / "vexmor", "new game");
    writeFile(staging() / "g" / "helper", "new helper");
    ASSERT_EQ(::chmod((staging() / "g" / "vexmor").c_str(), 04755), 0);
    ASSERT_EQ(::chmod((staging() / "g" / "helper").c_str(), 02755), 0);
    const fs::path release = root_ / "owned.tar.gz";
    ASSERT_TRUE(update::runProcess("/usr/bin/tar", {"--owner=4321", "--group=4321", "-czf", release.string(), "-C",
                                                    staging().string(), "g"}, true, 60));
    std::string error;
    ASSERT_TRUE(update::installDownload(game(), release, error)) << error;
    for (const char* name : {"vexmor", "helper"}) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(::lstat((game() / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & (S_ISUID | S_ISGID), 0u);
        EXPECT_NE(info.st_mode & S_IXUSR, 0u);
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_gid, ::getgid());
    }

    // Whatever the archive tool left, the swap installs no set-id bit.
    writeFile(staging() / "direct" / "tool", "x");
    ASSERT_EQ(::chmod((staging() / "direct" / "tool").c_str(), 06750), 0);
    ASSERT_TRUE(update::swapInNewVersion(staging() / "direct", game(), error)) << error;
    struct stat info {};
    ASSERT_EQ(::lstat((game() / "tool").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST_F(GameFolder, AFolderThatCannotBeChangedIsNamed) {
    std::string error;
    const fs::path missing = root_.path() / "nowhere";
    EXPECT_FALSE(update::installDownload(missing, root_ / "x.tar.gz", error));
    EXPECT_EQ(error, "The game can't change " + missing.string() + ", so it can't update itself there");
    EXPECT_FALSE(update::checkGameFolderWritable(missing, error));
    EXPECT_EQ(error, "The game can't change " + missing.string() + ", so it can't update itself there.");
    EXPECT_FALSE(fs::exists(missing));
}

// Only the new folder's own entries are installed, so only they are checked: links and files with
// two names inside a sub-folder leave the release acceptable.
TEST_F(GameFolder, WhatASubFolderHoldsNeverRefusesARelease) {
    const fs::path g = staging() / "g";
    writeFile(g / "vexmor", "new game");
    writeFile(g / "docs" / "manual.txt", "manual");
    fs::create_symlink("/etc/passwd", g / "docs" / "passwd");
    fs::create_directory_symlink("..", g / "docs" / "up");
    fs::create_hard_link(g / "docs" / "manual.txt", g / "docs" / "copy.txt");
    std::string error;
    ASSERT_TRUE(update::installDownload(game(), archive({"g"}), error)) << error;
    EXPECT_EQ(readFile(game() / "vexmor"), "new game");
    EXPECT_FALSE(fs::exists(game() / "docs"));
    EXPECT_FALSE(fs::exists(game() / ".vex-mor-update"));
}

// The archive's folder modes survive the unpacking. A read-only folder in a release (or one its
// owner may not even list), or a release folder that is read-only itself, installs, leaves no
// unpack folder behind, and the update after it installs too; a leftover unpack folder with such a
// folder goes at the next start. Opening the folders up never follows a link out of the tree. Run
// where the permission bits bind, as they do for a player.
TEST_F(GameFolder, ReadOnlyFoldersInAReleaseNeverBlockTheNextUpdate) {
    struct Case {
        const char* folder;
        fs::perms mode;
    };
    const fs::path outside = root_ / "outside";
    for (const Case c : {Case{"g/docs", fs::perms(0555)}, Case{"g", fs::perms(0555)}, Case{"g/docs", fs::perms(0300)}}) {
        SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(static_cast<int>(c.mode)));
        fs::remove_all(game());
        fs::remove_all(staging());
        fs::remove_all(outside);
        writeOldVersion();
        writeFile(staging() / "g" / "vexmor", "version 1");
        writeFile(staging() / "g" / "docs" / "manual.txt", "manual");
        fs::create_directory(outside);
        fs::permissions(outside, fs::perms(0500));
        fs::create_directory_symlink(outside, staging() / "g" / "docs" / "outside");
        writeFile(staging() / "h" / "vexmor", "version 2");
        fs::permissions(staging() / c.folder, c.mode);
        const fs::path first = archive({"g"});
        const fs::path second = archive({"h"});
        fs::permissions(staging() / c.folder, fs::perms(0755));

        runAsPlayer([&] {
            std::string error;
            EXPECT_TRUE(update::installDownload(game(), first, error)) << error;
            EXPECT_EQ(readFile(game() / "vexmor"), "version 1");
            EXPECT_FALSE(fs::exists(game() / ".vex-mor-update"));
            EXPECT_TRUE(update::installDownload(game(), second, error)) << error;
            EXPECT_EQ(readFile(game() / "vexmor"), "version 2");
            EXPECT_FALSE(fs::exists(game() / ".vex-mor-update"));

            // What an installation cut off during the unpacking leaves.
            writeFile(game() / ".vex-mor-update" / c.folder / "manual.txt", "manual");
            fs::permissions(game() / ".vex-mor-update" / c.folder, c.mode);
            update::cleanUpAfterUpdate(game());
            EXPECT_FALSE(fs::exists(game() / ".vex-mor-update"));
        });
        EXPECT_EQ(fs::status(outside).permissions(), fs::perms(0500)) << "a folder outside the game's changed";
    }

    // A leftover unpack folder that is itself a link to a read-only folder outside, with a
    // read-only folder in it: the clean-up at the next start takes the link away and changes
    // nothing it points at.
    fs::remove_all(game());
    fs::remove_all(outside);
    writeOldVersion();
    writeFile(outside / "docs" / "manual.txt", "manual");
    fs::permissions(outside / "docs", fs::perms(0500));
    fs::permissions(outside, fs::perms(0500));
    const std::map<std::string, std::string> before = listing(outside);
    fs::create_directory_symlink(outside, game() / ".vex-mor-update");
    runAsPlayer([&] { update::cleanUpAfterUpdate(game()); });
    EXPECT_FALSE(fs::exists(fs::symlink_status(game() / ".vex-mor-update")));
    EXPECT_EQ(fs::status(outside).permissions(), fs::perms(0500));
    EXPECT_EQ(fs::status(outside / "docs").permissions(), fs::perms(0500));
    EXPECT_EQ(listing(outside), before);
}

// A second copy of the game starting while an installation runs finds the game folder locked: its
// clean-up, run here at every change the installation makes, changes nothing, and the
// installation ends with the new version in place.
TEST_F(GameFolder, TheCleanUpOfASecondCopyLeavesAnInstallationAlone) {
    writeFile(staging() / "g" / "vexmor", "new game");
    writeFile(staging() / "g" / "vexmor-server", "new server");
    writeFile(staging() / "g" / "libnew.so", "new library");
    const fs::path release = archive({"g"});
    using Change = update::FolderChange;
    std::set<Change::Kind> kinds;
    const update::FolderChangeHook secondCopyStarts = [&](const Change& change) {
        kinds.insert(change.kind);
        const std::map<std::string, std::string> before = listing(game());
        update::cleanUpAfterUpdate(game());
        EXPECT_EQ(listing(game()), before) << "at a change of kind " << static_cast<int>(change.kind);
        return std::error_code();
    };
    std::string error;
    ASSERT_TRUE(update::installDownload(game(), release, error, secondCopyStarts)) << error;
    EXPECT_TRUE(kinds.count(Change::Kind::Unpack));
    EXPECT_TRUE(kinds.count(Change::Kind::WriteRecord));
    EXPECT_TRUE(kinds.count(Change::Kind::Rename));
    EXPECT_EQ(readFile(game() / "vexmor"), "new game");
    EXPECT_EQ(readFile(game() / "vexmor.old"), "old game");
    EXPECT_FALSE(fs::exists(game() / ".vex-mor-update"));

    update::cleanUpAfterUpdate(game());
    EXPECT_FALSE(fs::exists(game() / "vexmor.old"));
    EXPECT_FALSE(fs::exists(update::manifestPath(game())));
}

// While another copy holds the game folder, this one neither cleans up nor installs.
TEST_F(GameFolder, AFolderLockedByAnotherCopyIsLeftAlone) {
    writeFile(game() / ".vex-mor-update" / "g" / "vexmor", "left over");
    writeFile(game() / "vexmor.old", "set aside");
    writeFile(update::manifestPath(game()), "vexmor\n");
    writeFile(staging() / "g" / "vexmor", "new game");
    const fs::path release = archive({"g"});
    const int other = ::open(game().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    const std::map<std::string, std::string> before = listing(game());
    update::cleanUpAfterUpdate(game());
    EXPECT_EQ(listing(game()), before);
    std::string error;
    EXPECT_FALSE(update::installDownload(game(), release, error));
    EXPECT_EQ(error, "Another copy of the game is changing " + game().string() + ", so it can't update itself there now");
    EXPECT_EQ(listing(game()), before);

    ::close(other);
    update::cleanUpAfterUpdate(game());
    EXPECT_FALSE(fs::exists(game() / ".vex-mor-update"));
    EXPECT_FALSE(fs::exists(game() / "vexmor.old"));
}

// A clean-up that takes no lock (a copy of the game from before there was one) puts the previous
// version back just before the swap ends: the swap reports the failure, not Done, and the folder
// holds the previous version.
TEST_F(GameFolder, ASwapThatFindsItsRecordGoneFails) {
    const std::map<std::string, std::string> before = listing(game());
    writeFile(staging() / "new" / "vexmor", "new game");
    writeFile(staging() / "new" / "libnew.so", "new library");
    using Change = update::FolderChange;
    const update::FolderChangeHook hook = [&](const Change& change) {
        if (change.kind == Change::Kind::Remove && change.to == game() / ".vex-mor-update-swap") {
            update::removeOldFiles(game());
        }
        return std::error_code();
    };
    std::string error;
    EXPECT_FALSE(update::swapInNewVersion(staging() / "new", game(), error, hook));
    EXPECT_EQ(error, "Could not put the new version in place (.vex-mor-update-swap: No such file or directory)");
    EXPECT_EQ(listing(game()), before);
}

// The archive tool has no time limit: here it waits on its input, as on a slow disk, and the
// installation waits with it.
TEST_F(GameFolder, TheArchiveToolHasAllTheTimeItNeeds) {
    writeFile(staging() / "g" / "vexmor", "new game");
    // Not compressed: the archive tool reads a compressed archive twice, which a pipe cannot give.
    const fs::path plain = root_ / "plain.tar";
    ASSERT_TRUE(update::runProcess("/usr/bin/tar", {"-cf", plain.string(), "-C", staging().string(), "g"}, true, 60));
    const fs::path slow = root_ / "slow.tar";
    ASSERT_EQ(::mkfifo(slow.c_str(), 0600), 0);
    std::thread disk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        int fd = -1;
        for (int i = 0; i < 6000 && fd < 0; ++i) {
            fd = ::open(slow.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until the tool reads
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GE(fd, 0);
        ::fcntl(fd, F_SETFL, 0);
        const std::string bytes = readFile(plain);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    });
    std::string error;
    EXPECT_TRUE(update::installDownload(game(), slow, error)) << error;
    disk.join();
    EXPECT_EQ(readFile(game() / "vexmor"), "new game");
}

// A release may bring a file where the old version had a folder: the folder is set aside whole, a
// failure at any change puts it back, and the next start after a finished swap removes it.
TEST_F(GameFolder, AFolderThatANewFileReplacesIsSetAsideWhole) {
    const std::map<std::string, std::string> before = listing(game());
    using Change = update::FolderChange;
    bool finished = false;
    for (int k = 0; !finished && k < 100; ++k) {
        SCOPED_TRACE("failing change " + std::to_string(k));
        fs::remove_all(staging());
        writeFile(staging() / "new" / "data", "new data");
        writeFile(staging() / "new" / "vexmor", "new game");
        int changes = 0;
        const update::FolderChangeHook hook = [&](const Change&) {
            return changes++ == k ? std::make_error_code(std::errc::io_error) : std::error_code();
        };
        std::string error;
        finished = update::swapInNewVersion(staging() / "new", game(), error, hook);
        if (!finished) {
            EXPECT_EQ(error.rfind("Could not put the new version in place (", 0), 0u) << error;
            EXPECT_EQ(listing(game()), before);
        }
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(readFile(game() / "data"), "new data");
    EXPECT_EQ(readFile(game() / "data.old" / "level.bin"), "level");
    update::cleanUpAfterUpdate(game());
    EXPECT_FALSE(fs::exists(game() / "data.old"));
    EXPECT_FALSE(fs::exists(update::manifestPath(game())));
    EXPECT_EQ(readFile(game() / "data"), "new data");
}

// Every failure of the swap names the file and the system's reason.
TEST_F(GameFolder, EverySwapFailureNamesTheFileAndTheReason) {
    using Change = update::FolderChange;
    const auto failAt = [](Change::Kind kind) {
        return [kind](const Change& change) {
            return change.kind == kind ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
        };
    };
    struct Case {
        const char* name;
        update::FolderChangeHook hook;
        bool asPlayer;
        const char* error;
    };
    const Case cases[] = {
        {"the manifest", failAt(Change::Kind::WriteManifest), false,
         "Could not put the new version in place (.vex-mor-update-old: No space left on device)"},
        {"the swap record", failAt(Change::Kind::WriteRecord), false,
         "Could not put the new version in place (.vex-mor-update-swap: No space left on device)"},
        // The new file cannot be opened to make it ready.
        {"preparing a new file", nullptr, true, "Could not put the new version in place (tool: Permission denied)"},
    };
    const std::map<std::string, std::string> before = listing(game());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(staging());
        writeFile(staging() / "new" / "vexmor", "new game");
        writeFile(staging() / "new" / "tool", "new tool");
        if (c.asPlayer) fs::permissions(staging() / "new" / "tool", fs::perms::none);
        std::string error;
        const auto swap = [&] { EXPECT_FALSE(update::swapInNewVersion(staging() / "new", game(), error, c.hook)); };
        if (c.asPlayer) {
            runAsPlayer(swap);
        } else {
            swap();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(listing(game()), before);
    }
}

TEST_F(GameFolder, TheWriteProbeLeavesNothingBehindAndFollowsNoLink) {
    const std::map<std::string, std::string> before = listing(game());
    std::string error;
    EXPECT_TRUE(update::checkGameFolderWritable(game(), error));
    EXPECT_EQ(listing(game()), before);

    writeFile(root_ / "victim", "keep");
    fs::create_symlink(root_ / "victim", game() / ".vex-mor-write-test");
    EXPECT_TRUE(update::checkGameFolderWritable(game(), error));
    EXPECT_EQ(listing(game()), before);
    EXPECT_EQ(readFile(root_ / "victim"), "keep");
}

// Five new files, the third of which fails to move: everything goes back as it was.
TEST_F(GameFolder, AFailedMoveRollsEverythingBack) {
    const std::vector<std::string> names = {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"};
    for (const std::string n : {"a.dat", "c.dat", "d.dat"}) writeFile(game() / n, "old " + n);
    for (const std::string& n : names) writeFile(staging() / "new" / n, "new " + n);

    using Change = update::FolderChange;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        update::FolderChangeHook hook;
    };
    const Case cases[] = {
        // A folder in the way of the old file's set-aside name cannot be replaced by a file.
        {"setting the old file aside", [&] { writeFile(game() / "c.dat.old" / "keep", "x"); }, nullptr},
        {"moving the new file in", [] {},
         [&](const Change& change) {
             if (change.kind == Change::Kind::Rename && change.from == staging() / "new" / "c.dat") {
                 return std::make_error_code(std::errc::permission_denied);
             }
             return std::error_code();
         }},
        {"copying the old file aside where there are no links", [] {},
         [&](const Change& change) {
             if (change.kind == Change::Kind::Link) return std::make_error_code(std::errc::operation_not_permitted);
             if (change.kind == Change::Kind::Copy && change.from == game() / "c.dat") {
                 return std::make_error_code(std::errc::no_space_on_device);
             }
             return std::error_code();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const std::map<std::string, std::string> before = listing(game());
        std::string error;
        EXPECT_FALSE(update::swapInNewVersion(staging() / "new", game(), error, c.hook));
        EXPECT_EQ(error.rfind("Could not put the new version in place (c.dat: ", 0), 0u) << error;
        EXPECT_EQ(error.back(), ')');
        EXPECT_GT(error.size(), std::string("Could not put the new version in place (c.dat: )").size());
        EXPECT_EQ(listing(game()), before);
        fs::remove_all(game() / "c.dat.old");
        for (const std::string& n : names) {
            if (!fs::exists(staging() / "new" / n)) writeFile(staging() / "new" / n, "new " + n);
        }
    }
}

TEST_F(GameFolder, ARollbackThatFailsIsFinishedByTheNextStart) {
    for (const std::string n : {"a.dat", "b.dat", "c.dat"}) {
        writeFile(game() / n, "old " + n);
        writeFile(staging() / "new" / n, "new " + n);
    }
    writeFile(staging() / "new" / "added.dat", "new added");
    const std::map<std::string, std::string> before = listing(game());
    // The last file fails to move in, and then the first old file fails to move back.
    using Change = update::FolderChange;
    const update::FolderChangeHook hook = [&](const Change& change) {
        if (change.kind == Change::Kind::Rename &&
            (change.from == staging() / "new" / "c.dat" || change.from == game() / "a.dat.old")) {
            return std::make_error_code(std::errc::io_error);
        }
        return std::error_code();
    };
    std::string error;
    EXPECT_FALSE(update::swapInNewVersion(staging() / "new", game(), error, hook));
    EXPECT_TRUE(fs::exists(update::manifestPath(game())));
    EXPECT_TRUE(fs::exists(game() / ".vex-mor-update-swap"));
    EXPECT_EQ(readFile(game() / "a.dat"), "new a.dat");
    EXPECT_EQ(readFile(game() / "a.dat.old"), "old a.dat");

    // Until a start has put the old version back, no other installation may replace the record.
    const std::map<std::string, std::string> halfway = listing(game());
    EXPECT_FALSE(update::swapInNewVersion(staging() / "new", game(), error));
    EXPECT_EQ(error, "Could not put the new version in place (.vex-mor-update-swap: File exists)");
    EXPECT_EQ(listing(game()), halfway);

    update::cleanUpAfterUpdate(game());
    EXPECT_EQ(listing(game()), before);
}

// The swap cut off before each of its changes in turn, as a kill would cut it off: the program
// file is there at every instant, and the next start puts the old version back whole (a file only
// the new version had goes too). Only a swap that ran to its end leaves the new version.
TEST_F(GameFolder, ASwapCutOffAnywhereIsPutBackWholeAtTheNextStart) {
    struct CutOff {};
    const std::map<std::string, std::string> before = listing(game());
    using Change = update::FolderChange;
    for (const bool links : {true, false}) {
        // The new version may also bring a file in place of the old version's folder "data".
        for (const bool replacesFolder : {false, true}) {
            SCOPED_TRACE(links ? "with links" : "on a file system without links");
            SCOPED_TRACE(replacesFolder ? "a file replaces a folder" : "files replace files");
            std::map<std::string, std::string> after = before;
            after["vexmor"] = "file new game";
            after["vexmor-server"] = "file new server";
            after["libnew.so"] = "file new library";
            if (replacesFolder) {
                after.erase("data/level.bin");
                after["data"] = "file new data";
            }
            bool finished = false;
            int k = 0;
            for (; !finished && k < 100; ++k) {
                SCOPED_TRACE("cut off before change " + std::to_string(k));
                fs::remove_all(game());
                fs::remove_all(staging());
                writeOldVersion();
                writeFile(staging() / "new" / "vexmor", "new game");
                writeFile(staging() / "new" / "vexmor-server", "new server");
                writeFile(staging() / "new" / "libnew.so", "new library");
                if (replacesFolder) writeFile(staging() / "new" / "data", "new data");
                int changes = 0;
                const update::FolderChangeHook hook = [&](const Change& change) {
                    EXPECT_TRUE(fs::is_regular_file(game() / "vexmor"));
                    if (changes++ == k) throw CutOff{};
                    if (!links && change.kind == Change::Kind::Link) {
                        return std::make_error_code(std::errc::operation_not_permitted);
                    }
                    return std::error_code();
                };
                std::string error;
                try {
                    finished = update::swapInNewVersion(staging() / "new", game(), error, hook);
                    EXPECT_TRUE(finished) << error;
                } catch (const CutOff&) {
                }
                EXPECT_TRUE(fs::is_regular_file(game() / "vexmor"));
                update::cleanUpAfterUpdate(game());
                EXPECT_EQ(listing(game()), finished ? after : before);
            }
            EXPECT_TRUE(finished);
            EXPECT_GT(k, 8);  // the manifest, the record, and a change or two per file
        }
    }
}

TEST_F(GameFolder, TheCleanUpAtStart) {
    struct Case {
        const char* name;
        const char* manifest;  // nullptr: none
        std::map<std::string, std::string> files;
        std::map<std::string, std::string> after;
    };
    const Case cases[] = {
        {"an interrupted installation is put back",
         "vexmor\n",
         {{"vexmor.old", "old"}},
         {{"vexmor", "file old"}}},
        {"lines that are not bare names are ignored",
         "sub/x.dll\n..\n.\n/tmp/vexmor\n\n",
         {{"sub/x.dll", "new"}, {"sub/x.dll.old", "old"}, {"vexmor", "new"}, {"vexmor.old", "old"}},
         {{"sub", "folder"}, {"sub/x.dll", "file new"}, {"sub/x.dll.old", "file old"}, {"vexmor", "file new"},
          {"vexmor.old", "file old"}}},
        {"without a manifest the game's own files are cleared",
         nullptr,
         {{"vexmor", "n"}, {"vexmor.old", "o"}, {"vexmor-server.old", "o"}, {"README.md", "n"}, {"README.md.old", "o"},
          {"other.old", "o"}},
         {{"vexmor", "file n"}, {"vexmor-server", "file o"}, {"README.md", "file n"}, {"other.old", "file o"}}},
        {"a leftover unpack folder goes",
         "",
         {{".vex-mor-update/g/vexmor", "x"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(game());
        fs::create_directories(game());
        if (c.manifest != nullptr) writeFile(update::manifestPath(game()), c.manifest);
        for (const auto& [name, content] : c.files) writeFile(game() / name, content);
        update::cleanUpAfterUpdate(game());
        EXPECT_EQ(listing(game()), c.after);
    }

    // Something set aside that cannot be removed keeps the manifest for another try: here a folder
    // in it belongs to someone else, who alone may open it up (only root can arrange that).
    if (::geteuid() != 0) return;
    fs::remove_all(game());
    writeFile(update::manifestPath(game()), "vexmor\n");
    writeFile(game() / "vexmor", "new");
    writeFile(game() / "vexmor.old" / "theirs" / "busy", "x");
    ASSERT_EQ(::chown((game() / "vexmor.old" / "theirs").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod((game() / "vexmor.old" / "theirs").c_str(), 0555), 0);
    runAsPlayer([&] { update::cleanUpAfterUpdate(game()); });
    EXPECT_TRUE(fs::exists(game() / "vexmor.old" / "theirs" / "busy"));
    EXPECT_TRUE(fs::exists(update::manifestPath(game())));
}

TEST(FindUnpackedFolder, OnlyASingleRealFolder) {
    const TempFolder root;
    EXPECT_EQ(update::findUnpackedFolder(root / "missing"), fs::path());
    EXPECT_EQ(update::findUnpackedFolder(root.path()), fs::path());
    fs::create_directories(root / "game");
    EXPECT_EQ(update::findUnpackedFolder(root.path()), root / "game");
    writeFile(root / "stray", "x");
    EXPECT_EQ(update::findUnpackedFolder(root.path()), fs::path());
    EXPECT_EQ(update::oldFilePath("/g/vexmor"), fs::path("/g/vexmor.old"));
}
