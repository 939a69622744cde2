#include "client/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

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
    void TearDown() override { fs::remove_all(folder); }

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
        {"music=nan\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=inf\n", [](const Settings& s) { return s.music == 0.55f; }},
        {"music=1e999\n", [](const Settings& s) { return s.music == 0.55f; }},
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

TEST_F(SettingsFile, OverlongLinesAndFilesAreCutNotFollowed) {
    std::string text = "name=" + std::string(kMaxSettingsLineBytes, 'x') + "\nmusic=0.25\n";
    const Settings s = loaded(text);
    EXPECT_EQ(s.name, "Player");  // the garbled line is skipped as a whole
    EXPECT_EQ(s.music, 0.25f);

    // Past the first 64 KiB nothing is read.
    std::string big(kMaxSettingsFileBytes, '\n');
    big += "music=0.25\n";
    EXPECT_EQ(loaded(big).music, 0.55f);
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

TEST_F(SettingsEnvironment, FolderChoice) {
    setenv("APPDATA", "/a", 1);
    setenv("XDG_CONFIG_HOME", "/x", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(settingsPath(), "/a/vex-mor/settings.ini");
    setenv("APPDATA", "", 1);
    EXPECT_EQ(settingsPath(), "vex-mor/settings.ini");
    unsetenv("APPDATA");
    EXPECT_EQ(settingsPath(), "/x/vex-mor/settings.ini");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(settingsPath(), "/h/.config/vex-mor/settings.ini");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(settingsPath(), "./settings.ini");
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
