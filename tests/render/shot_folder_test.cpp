#include "shot_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST(ShotFolder, RunsSideBySideGetFoldersOfTheirOwn) {
    ScopedEnv unset("VEXMOR_SHOT_DIR", nullptr);
    std::filesystem::path first;
    {
        const ShotFolder a;
        const ShotFolder b;
        ASSERT_FALSE(a.path().empty());
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(std::filesystem::is_directory(a.path()));
        std::ofstream(a / "picture.png") << "x";
        first = a.path();
    }
    EXPECT_FALSE(std::filesystem::exists(first)) << "a run's own folder goes with it";
}

TEST(ShotFolder, TheNamedFolderIsUsedAndKept) {
    const std::filesystem::path named = std::filesystem::temp_directory_path() / ("vexmor_named_shots_" + std::to_string(getpid()));
    ScopedEnv set("VEXMOR_SHOT_DIR", named.c_str());
    {
        const ShotFolder shots;
        EXPECT_EQ(shots.path(), named);
        EXPECT_TRUE(std::filesystem::is_directory(named));
    }
    EXPECT_TRUE(std::filesystem::is_directory(named));
    std::filesystem::remove_all(named);
}
