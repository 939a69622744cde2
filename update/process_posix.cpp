// Programs started through posix_spawn. The child gets a clean signal mask and default handlers,
// and every descriptor above standard error is closed in it, whether or not it was opened
// close-on-exec (libraries such as libcurl open sockets of their own).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "update/process.h"

extern char** environ;

namespace update {

namespace {

class SpawnSetup {
public:
    SpawnSetup() {
        okActions_ = posix_spawn_file_actions_init(&actions_) == 0;
        okAttributes_ = posix_spawnattr_init(&attributes_) == 0;
    }
    ~SpawnSetup() {
        if (okActions_) posix_spawn_file_actions_destroy(&actions_);
        if (okAttributes_) posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // `quiet`: standard streams on /dev/null, and a process group of its own so that a time limit
    // can end the program together with whatever it started (tar runs a decompressor).
    bool prepare(bool quiet) {
        if (!okActions_ || !okAttributes_) return false;
        bool ok = true;
        if (quiet) {
            ok = ok && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0;
            ok = ok && posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0;
            ok = ok && posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0;
            ok = ok && posix_spawnattr_setpgroup(&attributes_, 0) == 0;
        }
        ok = ok && posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;

        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (quiet) flags |= POSIX_SPAWN_SETPGROUP;
        ok = ok && posix_spawnattr_setsigmask(&attributes_, &none) == 0;
        ok = ok && posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0;
        ok = ok && posix_spawnattr_setflags(&attributes_, flags) == 0;
        return ok;
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool okActions_ = false;
    bool okAttributes_ = false;
};

// Waits for the child; at the deadline kills its whole process group and reaps it.
bool waitForExit(pid_t pid, int timeLimitSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(timeLimitSeconds);
    auto pause = std::chrono::milliseconds(2);
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, timeLimitSeconds > 0 ? WNOHANG : 0);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return false;
        if (done == 0) {
            if (Clock::now() >= deadline) {
                kill(-pid, SIGKILL);
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                return false;
            }
            std::this_thread::sleep_for(pause);
            if (pause < std::chrono::milliseconds(50)) pause *= 2;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::filesystem::path ownProgramPath() {
    std::string buffer(260, '\0');
    while (buffer.size() <= (1u << 20)) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0) return {};
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);  // the path was cut
    }
    return {};
}

std::filesystem::path gameFolder() {
    const std::filesystem::path program = ownProgramPath();
    return program.empty() ? std::filesystem::path() : program.parent_path();
}

bool runProcess(const std::filesystem::path& program, const std::vector<std::string>& args, bool wait,
                int timeLimitSeconds, const std::vector<std::string>* environment) {
    SpawnSetup setup;
    if (!setup.prepare(wait)) return false;
    std::vector<std::string> argvText;
    argvText.push_back(program.string());
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    std::vector<char*> envp;
    if (environment != nullptr) {
        envText = *environment;
        for (std::string& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    pid_t pid = 0;
    char* const* env = environment != nullptr ? envp.data() : environ;
    if (posix_spawn(&pid, program.c_str(), setup.actions(), setup.attributes(), argv.data(), env) != 0) {
        return false;
    }
    if (!wait) return true;
    return waitForExit(pid, timeLimitSeconds);
}

ProgramStart restartCommand(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    return ProgramStart{folder / kProgramFileName, args};
}

bool restartGame(const std::vector<std::string>& args) {
    const std::filesystem::path folder = gameFolder();
    if (folder.empty()) return false;
    const ProgramStart start = restartCommand(folder, args);
    return runProcess(start.program, start.args, false);
}

}  // namespace update
