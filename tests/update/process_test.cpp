/*
 * Tests for starting programs on Linux, using /bin/sh scripts and the /proc tree to watch what
 * each started program sees. The runProcess calls take a program path, its arguments, whether to
 * wait for it, then an optional time limit and an optional environment. Results that a child
 * writes arrive asynchronously, so the helpers poll the filesystem with bounded retries instead of
 * expecting files at once. The last two tests cover restartCommand and ownProgramPath, and the
 * second one reruns this test binary from a long copied path.
 */
#include "update/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "update_fixture.h"

namespace fs = std::filesystem;
using update::runProcess;
using update_test::readFile;
using update_test::TempFolder;

namespace {

// Polls up to 1000 times at 10 ms, about ten seconds in all, and the final check also catches a
// file that appeared during the last sleep.
bool waitForFile(const fs::path& path) {
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

// True while the process exists and is not a zombie.
bool isAlive(pid_t pid) {
    // The third field of the stat line is the state letter; once the process is reaped the file is
    // gone, the reads fail and the result is false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return static_cast<bool>(stat >> pidText >> name >> state) && state != "Z";
}

}  // namespace

// A shell killed by a signal fails just like a nonzero exit; a missing program fails even when not
// waiting, so a failed start is reported at once.
TEST(RunProcess, SucceedsOnlyOnExitCodeZero) {
    EXPECT_TRUE(runProcess("/bin/sh", {"-c", "exit 0"}, true));
    EXPECT_FALSE(runProcess("/bin/sh", {"-c", "exit 1"}, true));
    EXPECT_FALSE(runProcess("/bin/sh", {"-c", "kill -9 $$"}, true));
    EXPECT_FALSE(runProcess("/nonexistent/program", {}, true));
    EXPECT_FALSE(runProcess("/nonexistent/program", {}, false));
    EXPECT_FALSE(runProcess("sh", {"-c", "exit 0"}, true));  // no search of PATH
}

// The path after the script becomes $0, so "$@" holds exactly the listed strings; any splitting,
// quoting or expansion would change the empty, spaced, $HOME or * entries and the printed lines.
TEST(RunProcess, ArgumentsArriveAsTheyStand) {
    const TempFolder folder;
    const std::vector<std::string> args = {"", "with space", "tab\there", "q\"uote", "back\\slash\\", "$HOME", "*"};
    std::vector<std::string> command = {"-c", "printf '%s\\n' \"$@\" > \"$0\"", (folder / "args").string()};
    command.insert(command.end(), args.begin(), args.end());
    ASSERT_TRUE(runProcess("/bin/sh", command, true));
    std::string expected;
    for (const std::string& a : args) expected += a + "\n";
    EXPECT_EQ(readFile(folder / "args"), expected);
}

// A given environment replaces the caller's, so the variable set here is absent; the second call,
// with none given, shows the same variable is passed on by default.
TEST(RunProcess, AnEnvironmentGivenIsTheProgramsWholeEnvironment) {
    const TempFolder folder;
    const update_test::ScopedVariable secret("VEXMOR_TEST_CALLERS_OWN", "x");
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "ONLY=this"};
    ASSERT_TRUE(runProcess("/bin/sh", {"-c", "/usr/bin/env > \"$0\"", (folder / "given").string()}, true, 0,
                           &environment));
    const std::string given = readFile(folder / "given");
    EXPECT_NE(given.find("ONLY=this\n"), std::string::npos) << given;
    EXPECT_NE(given.find("PATH=/usr/bin:/bin\n"), std::string::npos) << given;
    EXPECT_EQ(given.find("VEXMOR_TEST_CALLERS_OWN"), std::string::npos) << given;

    ASSERT_TRUE(runProcess("/bin/sh", {"-c", "/usr/bin/env > \"$0\"", (folder / "inherited").string()}, true));
    EXPECT_NE(readFile(folder / "inherited").find("VEXMOR_TEST_CALLERS_OWN=x\n"), std::string::npos);
}

// dup2 makes descriptor 57 without close-on-exec; the check on fd 2 shows /proc is readable, so
// the first check cannot pass merely because the directory is missing.
TEST(RunProcess, InheritsNoDescriptorButTheStandardOnes) {
    const int fd = ::open("/dev/null", O_RDONLY);  // deliberately not close-on-exec
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 57), 57);
    EXPECT_TRUE(runProcess("/bin/sh", {"-c", "! test -e /proc/$$/fd/57"}, true));
    EXPECT_TRUE(runProcess("/bin/sh", {"-c", "test -e /proc/$$/fd/2"}, true));
    ::close(57);
    ::close(fd);
}

// The shell backgrounds a sleep, records its pid and waits; a one-second limit must end the run
// far under 60 s, and the sleeping grandchild must also be gone within about five seconds.
TEST(RunProcess, ATimeLimitEndsTheProgramAndWhatItStarted) {
    const TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(runProcess("/bin/sh", {"-c", "sleep 60 & echo $! > \"$0\"; wait", (folder / "child").string()}, true, 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    ASSERT_TRUE(waitForFile(folder / "child"));
    const pid_t child = std::stoi(readFile(folder / "child"));
    for (int i = 0; i < 500 && isAlive(child); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(isAlive(child));
    // A program that exits within the limit still succeeds.
    EXPECT_TRUE(runProcess("/bin/sh", {"-c", "exit 0"}, true, 1));
}

// The program waits for a sign that only comes after runProcess has returned; had runProcess
// waited for it, the program would have given up first.
TEST(RunProcess, WithoutWaitingItReturnsOnceStarted) {
    const TempFolder folder;
    const std::string script =
        "for i in $(seq 200); do if [ -e \"$0/go\" ]; then echo saw go > \"$0/out\"; exit 0; fi; sleep 0.05; done; "
        "echo gave up > \"$0/out\"";
    EXPECT_TRUE(runProcess("/bin/sh", {"-c", script, folder.path().string()}, false));
    update_test::writeFile(folder / "go", "");
    ASSERT_TRUE(waitForFile(folder / "out"));
    // The file can exist before echo has written to it, so wait until it holds text.
    for (int i = 0; i < 500 && readFile(folder / "out").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(readFile(folder / "out"), "saw go\n");
}

// The program is the folder joined with the fixed program name, and the arguments pass unchanged,
// including a repeated flag and a trailing flag with no value.
TEST(RestartCommand, StartsTheGameInItsFolderWithTheArgumentsAsGiven) {
    const std::vector<std::string> args = {"--online", "--token", "secret", "--name", "Ann", "--token"};
    const update::ProgramStart start = update::restartCommand("/opt/vex-mor", args);
    EXPECT_EQ(start.program, fs::path("/opt/vex-mor/vexmor"));
    EXPECT_EQ(start.args, args);
}

// Run again from a copy whose path is longer than the first buffer, the program still finds itself.
TEST(OwnProgramPath, FindsTheRunningProgramAtAnyLength) {
    // Set only inside the copied binary started below, which writes the path it found and stops
    // instead of copying itself again.
    if (const char* out = std::getenv("VEXMOR_WRITE_OWN_PATH")) {
        std::ofstream(out) << update::ownProgramPath().string();
        return;
    }
    const fs::path own = update::ownProgramPath();
    EXPECT_TRUE(own.is_absolute());
    EXPECT_EQ(own.filename(), "test_update");
    EXPECT_EQ(update::gameFolder(), own.parent_path());

    const TempFolder folder;
    fs::path deep = folder.path();
    // Six components of 60 letters plus their separators push the copy's path past 300 characters.
    for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const fs::path copy = deep / "test_update";
    fs::copy_file(own, copy);
    ASSERT_GT(copy.string().size(), 300u);
    const fs::path written = folder / "path";
    ::setenv("VEXMOR_WRITE_OWN_PATH", written.c_str(), 1);
    const bool ran = runProcess(copy, {"--gtest_filter=OwnProgramPath.FindsTheRunningProgramAtAnyLength"}, true, 60);
    ::unsetenv("VEXMOR_WRITE_OWN_PATH");
    ASSERT_TRUE(ran);
    EXPECT_EQ(readFile(written), copy.string());
}
