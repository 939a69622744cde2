#pragma once
// The real vexmor-server program, started by a test on 127.0.0.1: its standard output and error
// are collected as they come, and it is stopped by a signal. Only the process started here is ever
// signalled, by its own id; one still running when the test ends is killed and reaped.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace server_test {

inline const char* serverProgram() { return VEXMOR_SERVER_PROGRAM; }

// A UDP port nobody holds right now: bound to port 0, read back, released. The server is then
// started on it; the window in which another program could take it is a few milliseconds.
inline uint16_t freeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

class ServerProcess {
public:
    // args: the arguments after the program name. env: "NAME=value" entries added to a copy of
    // this process's environment, from which every VEXMOR_ variable is removed first.
    explicit ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);

        std::vector<std::string> argStore;
        argStore.push_back(serverProgram());
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> envStore;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "VEXMOR_", 7) != 0) envStore.emplace_back(*e);
        }
        envStore.insert(envStore.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (std::string& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);

        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        outReader_ = std::thread([this, fd = out[0]] { drain(fd, out_); });
        errReader_ = std::thread([this, fd = err[0]] { drain(fd, err_); });
    }

    ~ServerProcess() {
        if (pid_ > 0 && !exitCode_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (outReader_.joinable()) outReader_.join();
        if (errReader_.joinable()) errReader_.join();
    }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    std::string out() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return out_;
    }
    std::string err() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return err_;
    }

    // True once standard output holds the text (a log line or part of one).
    bool waitForOutput(const std::string& text, double seconds = 5.0) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (out().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return out().find(text) != std::string::npos;
    }

    void signal(int number) const {
        if (pid_ > 0 && !exitCode_) ::kill(pid_, number);
    }

    // The exit code once the program has ended within the time; -1 for a death by signal.
    std::optional<int> waitExit(double seconds = 5.0) {
        if (exitCode_) return exitCode_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                // The pipes close with the process; collect their last bytes.
                if (outReader_.joinable()) outReader_.join();
                if (errReader_.joinable()) errReader_.join();
                return exitCode_;
            }
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    // Resident memory of the program in KiB, from /proc; 0 when it cannot be read.
    long residentKiB() const {
        FILE* f = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
        if (f == nullptr) return 0;
        char line[256];
        long kib = 0;
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
        }
        std::fclose(f);
        return kib;
    }

private:
    void drain(int fd, std::string& into) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            std::lock_guard<std::mutex> lock(mutex_);
            into.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
    }

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    mutable std::mutex mutex_;
    std::string out_;
    std::string err_;
    std::thread outReader_;
    std::thread errReader_;
};

// Runs the program to its end: for the command lines that end it at once.
struct Finished {
    std::optional<int> code;
    std::string out;
    std::string err;
};

inline Finished runToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    ServerProcess p(args, env);
    Finished f;
    f.code = p.waitExit(10.0);
    f.out = p.out();
    f.err = p.err();
    return f;
}

}  // namespace server_test
