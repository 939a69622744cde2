/*
 * Checks where ShotFolder puts pictures. With VEXMOR_SHOT_DIR unset, each instance gets its own
 * folder, which is removed with the instance even when it holds files. With the variable set, that
 * folder is used and outlives the instance.
 */
#include "shot_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/scoped_environment.h"

using testing_support::ScopedEnvironment;

TEST(ShotFolder, RunsSideBySideGetFoldersOfTheirOwn) {
    // Unsets the variable for this test so both instances take the temporary-folder branch.
    const ScopedEnvironment unset({{"VEXMOR_SHOT_DIR", std::nullopt}});
    std::filesystem::path first;
    {
        const ShotFolder a;
        const ShotFolder b;
        ASSERT_FALSE(a.path().empty());
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(std::filesystem::is_directory(a.path()));
        // A file inside makes the folder non-empty, so the later check shows it is removed with
        // its contents.
        std::ofstream(a / "picture.png") << "x";
        first = a.path();
    }
    EXPECT_FALSE(std::filesystem::exists(first)) << "a run's own folder goes with it";
}

TEST(ShotFolder, TheNamedFolderIsUsedAndKept) {
    // The process id keeps parallel runs of this test from sharing a folder.
    const std::filesystem::path named = std::filesystem::temp_directory_path() / ("vexmor_named_shots_" + std::to_string(getpid()));
    const ScopedEnvironment set({{"VEXMOR_SHOT_DIR", named.string()}});
    {
        const ShotFolder shots;
        EXPECT_EQ(shots.path(), named);
        EXPECT_TRUE(std::filesystem::is_directory(named));
    }
    EXPECT_TRUE(std::filesystem::is_directory(named));
    // ShotFolder keeps a named folder, so the test deletes it itself.
    std::filesystem::remove_all(named);
}
