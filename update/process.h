#pragma once
// Where the running program lives, starting other programs, and starting the game again after an
// update. Programs are started from a full path with an argument list as it stands (no shell, no
// search of PATH), and inherit no descriptor beyond standard input, output and error.
#include <filesystem>
#include <string>
#include <vector>

namespace update {

// The game's program file in its folder.
inline constexpr const char* kProgramFileName = "vexmor";

// Full path of the running program's file; empty when the system cannot tell.
std::filesystem::path ownProgramPath();
// The folder holding the running program; empty when its path is unknown.
std::filesystem::path gameFolder();

// Starts `program` with `args` (argv[0] is the program's path). Without wait: true once it has
// started; nothing waits for it. With wait: its standard streams go to /dev/null and the result is
// true only when it exited with code 0 within `timeLimitSeconds` (0: no limit); at the limit it is
// killed with everything it started, and the result is false. `environment` ("NAME=value" each)
// is the program's whole environment; without it the program gets the caller's.
bool runProcess(const std::filesystem::path& program, const std::vector<std::string>& args, bool wait,
                int timeLimitSeconds = 0, const std::vector<std::string>* environment = nullptr);

struct ProgramStart {
    std::filesystem::path program;
    std::vector<std::string> args;
};

// What restartGame starts: the game's program in `folder` with `args` as given. A "--token" stays:
// the player gave it on the command line that started this copy, and the new copy needs it to be
// signed in the same way.
ProgramStart restartCommand(const std::filesystem::path& folder, const std::vector<std::string>& args);
// Starts the game's program of the running game's folder with `args` (as main received its own,
// after the program name) and returns at once; false when it could not be started.
bool restartGame(const std::vector<std::string>& args);

}  // namespace update
