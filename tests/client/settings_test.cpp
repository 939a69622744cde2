#include "client/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/scoped_environment.h"

namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) / ("vexmor_settings_" + std::to_string(::getpid())) / info->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "settings.ini").string();
    }
    void TearDown() override {
        fs::remove_all(folder);
        std::error_code ec;
        fs::remove(folder.parent_path(), ec);  // the process's own folder, once no test uses it
    }

    void write(const std::string& text) const {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::string read() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Settings loaded(const std::string& text) const {
        write(text);
        Settings s;
        s.loadFrom(path);
        return s;
    }

    fs::path folder;
    std::string path;
};

TEST_F(SettingsFile, SavedFileListsTheTenKeysInOrderAndLoadsBackEqual) {
    Settings s;
    s.name = "Ada Lovelace";
    s.master = 0.3f;
    s.music = 0.1234567f;
    s.sfx = 0.0f;
    s.fullscreen = true;
    s.shake = false;
    s.fps = true;
    s.aimAssist = false;
    s.cursorMove = true;
    s.role = 2;
    ASSERT_TRUE(s.saveTo(path));
    EXPECT_EQ(read(),
              "name=Ada Lovelace\nmaster=0.3\nmusic=0.123457\nsfx=0\nfullscreen=1\nshake=0\nfps=1\ncursor_move=1\n"
              "aim_assist=0\nrole=healer\n");

    Settings back;
    back.loadFrom(path);
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.master, 0.3f);
    EXPECT_EQ(back.music, 0.123457f);  // six significant digits
    EXPECT_EQ(back.sfx, 0.0f);
    EXPECT_EQ(back.fullscreen, true);
    EXPECT_EQ(back.shake, false);
    EXPECT_EQ(back.fps, true);
    EXPECT_EQ(back.aimAssist, false);
    EXPECT_EQ(back.cursorMove, true);
    EXPECT_EQ(back.role, 2);

    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsFile, DefaultsWriteTheDefaultText) {
    ASSERT_TRUE(Settings{}.saveTo(path));
    EXPECT_EQ(read(),
              "name=Player\nmaster=0.8\nmusic=0.55\nsfx=0.8\nfullscreen=0\nshake=1\nfps=0\ncursor_move=0\naim_assist=1\n"
              "role=dps\n");
}

TEST_F(SettingsFile, EachLineReadsAsTheReaderSays) {
    struct Case {
        std::string text;
        std::function<bool(const Settings&)> holds;
    };
    const std::vector<Case> cases = {
        {"music=abc\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=2\n", [](const Settings& s) { return s.music == 1.0f; }},
        {"music=-1\n", [](const Settings& s) { return s.music == 0.0f; }},
        {"music=  0.5x\n", [](const Settings& s) { return s.music == 0.5f; }},
        {"music=\t\v+0.25\n", [](const Settings& s) { return s.music == 0.25f; }},
        {"music=0x1p-1\n", [](const Settings& s) { return s.music == 0.5f; }},
        {"music=0X.4\n", [](const Settings& s) { return s.music == 0.25f; }},
        {"music=0x\n", [](const Settings& s) { return s.music == 0.0f; }},  // the 0 before the x
        {"music=.25e0\n", [](const Settings& s) { return s.music == 0.25f; }},
        {"music=1e\n", [](const Settings& s) { return s.music == 1.0f; }},
        {"music=+-5\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=- 1\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=.\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=0,5\n", [](const Settings& s) { return s.music == 0.0f; }},  // never a decimal comma
        {"music=nan\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=-NaN(7)\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=inf\n", [](const Settings& s) { return s.music == 1.0f; }},
        {"music=-Infinity\n", [](const Settings& s) { return s.music == 0.0f; }},
        {"music=1e999\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=-1e999\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=1e-50\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"sfx=0.5\r\r\n", [](const Settings& s) { return s.sfx == 0.5f; }},
        {"fullscreen=yes\n", [](const Settings& s) { return !s.fullscreen; }},
        {"fullscreen=1\r\n", [](const Settings& s) { return s.fullscreen; }},
        {"shake=true\n", [](const Settings& s) { return !s.shake; }},
        {"shake=01\n", [](const Settings& s) { return !s.shake; }},
        {"shake=\n", [](const Settings& s) { return !s.shake; }},
        {"name=\n", [](const Settings& s) { return s.name == "Player"; }},
        {"name=ABCDEFGHIJKLMNOPQRST\n", [](const Settings& s) { return s.name == "ABCDEFGHIJKLMNOP"; }},
        {"name=a=b\n", [](const Settings& s) { return s.name == "a=b"; }},
        {"role=Tank\n", [](const Settings& s) { return s.role == 0; }},
        {"role=tank\n", [](const Settings& s) { return s.role == 1; }},
        {"role=healer", [](const Settings& s) { return s.role == 2; }},  // no line end at all
        {"Master=0.1\nmaster =0.2\n", [](const Settings& s) { return s.master == 0.8f; }},
        {"master=0.1\nmaster=0.2\n", [](const Settings& s) { return s.master == 0.2f; }},
        {"sfx=0.25\n\nno equals sign\n=0.9\ncolour=red\nmusic=0.75\n",
         [](const Settings& s) { return s.sfx == 0.25f && s.music == 0.75f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.holds(loaded(c.text)));
    }
}

TEST_F(SettingsFile, MissingFileKeepsTheValuesAndNothingIsCreated) {
    Settings s;
    s.name = "Kept";
    s.loadFrom((folder / "absent.ini").string());
    EXPECT_EQ(s.name, "Kept");
    EXPECT_FALSE(fs::exists(folder / "absent.ini"));
}

TEST_F(SettingsFile, AnOverlongLineIsSkippedAndEveryLineAfterItRead) {
    const std::string fits = "name=" + std::string(kMaxSettingsLineBytes - 5, 'y');
    const std::string tooLong = "name=" + std::string(kMaxSettingsLineBytes - 4, 'x');
    Settings s = loaded(fits + "\n");
    EXPECT_EQ(s.name, std::string(16, 'y'));
    s = loaded(tooLong + "\nmusic=0.25\n");
    EXPECT_EQ(s.name, "Player");  // dropped whole, not cut to its first bytes
    EXPECT_EQ(s.music, 0.25f);

    // One garbage line far longer than any buffer, then settings that differ from the defaults.
    std::string garbage(768 << 10, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>('!' + i * 7919 % 90);
    s = loaded(garbage + "\naim_assist=0\nshake=true\nrole=healer");
    EXPECT_FALSE(s.aimAssist);
    EXPECT_FALSE(s.shake);
    EXPECT_EQ(s.role, 2);
    s = loaded("fps=1\n" + garbage);  // a last line that is too long and has no line feed
    EXPECT_TRUE(s.fps);
    EXPECT_EQ(s.name, "Player");
}

TEST_F(SettingsFile, AFileIsReadToItsLastLineWithinTheBound) {
    std::string text = "master=0.125\n";
    const std::string filler = "colour=red\n\n# a comment\nname=Filler\n";
    const std::string overlong = "sfx=0.5" + std::string(10000, ' ') + "\n";
    for (int i = 0; text.size() < kMaxSettingsFileBytes - 20000; ++i) {
        text += filler;
        if (i % 100 == 99) text += overlong;
        if (i == 2000) text += "fullscreen=1\r\n";
    }
    text += "name=Last\r\nmusic=0.75";
    ASSERT_LE(text.size(), kMaxSettingsFileBytes);
    const Settings s = loaded(text);
    EXPECT_EQ(s.master, 0.125f);
    EXPECT_EQ(s.sfx, 0.8f);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.name, "Last");
    EXPECT_EQ(s.music, 0.75f);
}

// Comment lines that bring text to exactly `size` bytes.
std::string paddedTo(std::string text, size_t size) {
    while (text.size() + 1000 < size) text += std::string(999, '#') + "\n";
    if (text.size() < size) text += std::string(size - text.size() - 1, '#') + "\n";
    return text;
}

// Loads path into default settings in a child process and gives back their file text, or nothing
// when the load has not returned by the deadline (the child is then killed): a load that blocks or
// never ends fails its case instead of hanging the test program.
std::optional<std::string> loadedInChild(const std::string& path) {
    constexpr auto kDeadline = std::chrono::seconds(10);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        Settings s;
        s.loadFrom(path);
        const std::string text = s.fileText();
        const bool sent = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got > 0) text.append(buffer, static_cast<size_t>(got));
        ended = got == 0;
    }
    ::close(out[0]);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// Whatever is at the settings path, the load returns at once: a pipe with no writer, an endless
// device and a folder are left unread and the defaults stand; of a plain file, only the first
// mebibyte is read, and a line the bound cuts is not applied.
TEST_F(SettingsFile, OnlyAPlainFileIsReadAndOnlyItsFirstMebibyte) {
    const size_t bound = kMaxSettingsFileBytes;
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void(Settings&)> expected;  // what the defaults become; none: they stand
    };
    const std::vector<Case> cases = {
        {"a pipe with no writer", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, nullptr},
        {"a link to a pipe with no writer",
         [&] {
             ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
             fs::create_symlink(folder / "pipe", path);
         },
         nullptr},
        {"a link to the zero device", [&] { fs::create_symlink("/dev/zero", path); }, nullptr},
        {"a link to the null device", [&] { fs::create_symlink("/dev/null", path); }, nullptr},
        {"a folder", [&] { fs::create_directories(fs::path(path) / "inside"); }, nullptr},
        {"a name past the first mebibyte", [&] { write(paddedTo("music=0.25\n", bound + 10) + "name=Late\n"); },
         [](Settings& s) { s.music = 0.25f; }},
        {"a name the bound cuts", [&] { write(paddedTo("music=0.25\n", bound - 8) + "name=Across\n"); },
         [](Settings& s) { s.music = 0.25f; }},
        {"a last line without a line feed that ends at the bound",
         [&] { write(paddedTo("music=0.25\n", bound - 9) + "role=tank"); },
         [](Settings& s) {
             s.music = 0.25f;
             s.role = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make();
        const fs::file_type link = fs::symlink_status(path).type();
        const fs::file_type target = fs::status(path).type();
        Settings expected;
        if (c.expected) c.expected(expected);
        EXPECT_EQ(loadedInChild(path), std::optional<std::string>(expected.fileText()));
        // Nothing there changed: a pipe is still a pipe, a folder a folder.
        EXPECT_EQ(fs::symlink_status(path).type(), link);
        EXPECT_EQ(fs::status(path).type(), target);
    }
}

TEST_F(SettingsFile, ASettingIsReadWhereverItFallsInTheFile) {
    // Whatever the reader's buffer sizes, a line that starts at, ends at or straddles a
    // power-of-two offset reads whole.
    for (size_t boundary = 1024; boundary <= (256u << 10); boundary *= 2) {
        for (size_t before : {size_t{0}, size_t{1}, size_t{4}, size_t{8}, size_t{9}, size_t{10}}) {
            std::string text;
            while (text.size() + 32 < boundary - before) text += "colour=a little further down\n";
            text += std::string(boundary - before - text.size() - 1, '#') + "\n";
            text += "role=tank\nfps=1\n";
            SCOPED_TRACE(std::to_string(boundary) + " - " + std::to_string(before));
            const Settings s = loaded(text);
            EXPECT_EQ(s.role, 1);
            EXPECT_TRUE(s.fps);
        }
    }
}

TEST_F(SettingsFile, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    Settings old;
    old.name = "Before";
    ASSERT_TRUE(old.saveTo(path));
    const std::string before = read();

    Settings changed;
    changed.name = "After";
    // The first half of a save, then the process dies before the rename.
    const std::string temporary = writeTemporaryBeside(path, changed.fileText());
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(read(), before);
    Settings reread;
    reread.loadFrom(path);
    EXPECT_EQ(reread.name, "Before");

    // The next save replaces the file as a whole.
    ASSERT_TRUE(changed.saveTo(path));
    reread.loadFrom(path);
    EXPECT_EQ(reread.name, "After");
}

// Links in a row, each named by the one before: `first` -> folder/chain/2 -> ... -> `last`.
void linkChain(const fs::path& first, const fs::path& last, int32_t links, const fs::path& chain) {
    fs::create_directories(chain);
    fs::path at = first;
    for (int32_t i = 2; i <= links; ++i) {
        const fs::path next = chain / std::to_string(i);
        fs::create_symlink(next, at);
        at = next;
    }
    fs::create_symlink(last, at);
}

// A settings file kept elsewhere by a dotfile manager and linked into place: the save replaces the
// file at the end of the links, the links stay, and the file keeps its permission bits. What is at
// the end of the links and is not a settings file (a pipe) is never replaced, and nothing planted
// at the temporary file's name is written through.
TEST_F(SettingsFile, ASaveThroughSymbolicLinksReplacesTheFileTheyNameAndKeepsItsMode) {
    using P = fs::perms;
    const fs::path kept = folder / "dotfiles" / "vex-mor.ini";
    const fs::path hop = folder / "hop.ini";
    const fs::path victim = folder / "victim.ini";
    const fs::path planted = kept.string() + ".tmp-" + std::to_string(::getpid()) + "-0";
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const P created = static_cast<P>(0644 & ~mask);
    enum class End { File, Missing, Pipe };
    struct Case {
        const char* name;
        std::function<void()> link;  // puts the links to kept at path; none: a plain file at path
        P mode;                      // kept's mode before the save, or (Missing) after it
        End end = End::File;
        bool plant = false;  // a link at the temporary file's first name, to a file elsewhere
    };
    const std::vector<Case> cases = {
        {"a plain private file", nullptr, P::owner_read | P::owner_write},
        {"a relative link", [&] { fs::create_symlink(fs::path("dotfiles") / "vex-mor.ini", path); },
         P::owner_read | P::owner_write},
        {"an absolute link", [&] { fs::create_symlink(kept, path); }, P::owner_all | P::group_read},
        {"a link to a link",
         [&] {
             fs::create_symlink(kept, hop);
             fs::create_symlink(hop, path);
         },
         P::owner_read | P::owner_write | P::others_read},
        // The second link is relative to its own folder, not to the first link's.
        {"a link to a relative link in another folder",
         [&] {
             fs::create_directories(folder / "links");
             fs::create_symlink(fs::path("..") / "dotfiles" / "vex-mor.ini", folder / "links" / "hop.ini");
             fs::create_symlink(folder / "links" / "hop.ini", path);
         },
         P::owner_read | P::owner_write},
        // As many links as the system follows when it opens a file.
        {"a chain of 40 links", [&] { linkChain(path, kept, 40, folder / "chain"); }, P::owner_read | P::owner_write},
        {"a link to a file not there yet", [&] { fs::create_symlink(kept, path); }, created, End::Missing},
        {"a link planted at the temporary name", [&] { fs::create_symlink(kept, path); },
         P::owner_read | P::owner_write, End::File, true},
        {"a link to a pipe", [&] { fs::create_symlink(kept, path); }, P::owner_read | P::owner_write, End::Pipe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(kept.parent_path());
        const fs::path file = c.link ? kept : fs::path(path);
        if (c.end == End::File) {
            std::ofstream(file) << "name=Before\n";
            fs::permissions(file, c.mode);
        } else if (c.end == End::Pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), static_cast<mode_t>(c.mode)), 0);
        }
        if (c.link) c.link();
        if (c.plant) {
            std::ofstream(victim) << "name=Victim\n";
            fs::create_symlink(victim, planted);
        }

        Settings s;
        s.name = "After";
        const bool saved = s.saveTo(path);
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(path)), c.link != nullptr);
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            files += fs::is_regular_file(entry.symlink_status()) ? 1 : 0;
        if (c.end == End::Pipe) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
            EXPECT_EQ(files, 0u);  // no temporary file left behind
            continue;
        }
        EXPECT_TRUE(saved);
        if (!saved) continue;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(fs::status(file).permissions(), c.mode);
        Settings back;
        back.loadFrom(file.string());
        EXPECT_EQ(back.name, "After");
        // The temporary file went with the rename.
        EXPECT_EQ(files, 1u);
        if (c.plant) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(planted)));
            EXPECT_EQ(fs::read_symlink(planted), victim);
            Settings untouched;
            untouched.loadFrom(victim.string());
            EXPECT_EQ(untouched.name, "Victim");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(victim)));
        }
    }
}

// Links in a loop, or more in a row than the system would follow: nothing is written anywhere.
TEST_F(SettingsFile, LinksInALoopAreLeftAsTheyWere) {
    const fs::path other = folder / "other.ini";
    fs::create_symlink(other, path);
    fs::create_symlink(path, other);
    Settings s;
    EXPECT_FALSE(s.saveTo(path));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(other)));

    fs::remove(path);
    const fs::path kept = folder / "kept.ini";
    linkChain(path, kept, 41, folder / "chain");
    EXPECT_FALSE(s.saveTo(path));
    EXPECT_FALSE(fs::exists(fs::symlink_status(kept)));
}

TEST_F(SettingsFile, AFileThatCannotBeReplacedStaysAsItWas) {
    // A folder where the file should be: the rename fails, even for root.
    fs::create_directories(fs::path(path) / "inside");
    Settings s;
    s.name = "Changed";
    EXPECT_FALSE(s.saveTo(path));
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);  // the temporary file was removed again
}

// settingsPath reads the environment: these tests set it and put it back.
class SettingsEnvironment : public SettingsFile {
protected:
    void SetUp() override {
        SettingsFile::SetUp();
        for (const char* name : {"APPDATA", "XDG_CONFIG_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        SettingsFile::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(SettingsEnvironment, FolderChoiceTreatsEmptyAndARelativeXdgFolderAsUnset) {
    using Value = std::optional<std::string>;
    const Value unset;
    const Value empty = std::string();
    struct Case {
        Value appData, xdg, home;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"/a", "/x", "/h", "/a/vex-mor/settings.ini"},
        {"/a", unset, unset, "/a/vex-mor/settings.ini"},
        {empty, "/x", "/h", "/x/vex-mor/settings.ini"},
        {unset, "/x", empty, "/x/vex-mor/settings.ini"},
        {unset, unset, "/h", "/h/.config/vex-mor/settings.ini"},
        {empty, empty, "/h", "/h/.config/vex-mor/settings.ini"},
        {empty, unset, unset, "./settings.ini"},
        {unset, empty, empty, "./settings.ini"},
        {empty, empty, empty, "./settings.ini"},
        {unset, unset, unset, "./settings.ini"},
        // A relative XDG_CONFIG_HOME is ignored: it would move with the working folder.
        {unset, "config", "/h", "/h/.config/vex-mor/settings.ini"},
        {unset, "./x", unset, "./settings.ini"},
        {"/a", "config", "/h", "/a/vex-mor/settings.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const testing_support::ScopedEnvironment environment(
            {{"APPDATA", c.appData}, {"XDG_CONFIG_HOME", c.xdg}, {"HOME", c.home}});
        EXPECT_EQ(settingsPath(), c.path);
    }
}

TEST_F(SettingsEnvironment, SaveCreatesTheFolderOnlyWhilePersistIsOn) {
    setenv("APPDATA", folder.c_str(), 1);
    Settings s;
    s.persist = false;
    s.name = "Quiet";
    s.save();
    EXPECT_FALSE(fs::exists(folder / "vex-mor"));
    s.persist = true;
    s.save();
    ASSERT_TRUE(fs::exists(folder / "vex-mor" / "settings.ini"));
    Settings back;
    back.load();
    EXPECT_EQ(back.name, "Quiet");
}

}  // namespace
