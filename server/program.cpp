/*
 * Runs the server process from start to finish. serverMain draws a seed, configures from the
 * arguments and environment, and may end there with the exit code chosen. Otherwise it sets up
 * accounts, the signal handlers and the Server, then loops until a stop signal: it polls the
 * notice file, ticks the server by the measured elapsed time, and services the network. It then
 * disconnects everyone with a grace of one second. NoticeWatcher rereads its file on a one-second
 * steady-clock schedule.
 */
#include "server/program.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "server/command_line.h"
#include "server/notice.h"
#include "server/small_file.h"
#include "session/run_seed.h"

namespace vxm {

namespace {

// One second, in nanoseconds.
constexpr int64_t kNoticePeriodNs = 1000000000;
constexpr uint32_t kPlayingWaitMs = 2;  // keeps the 1/60 s steps on time
constexpr uint32_t kIdleWaitMs = 50;    // an empty server barely wakes
constexpr double kShutdownSeconds = 1.0;

// Set only by the signal handler; the main loop looks at it between passes.
std::atomic<int> gStopRequested{0};
// A lock-free atomic is what a signal handler may touch, and the handler sets gStopRequested.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int) { gStopRequested.exchange(1); }

void installStopHandler() {
    // The handler has no flags and blocks no extra signals while it runs.
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed log pipe must not end the server without a word to its players.
    std::signal(SIGPIPE, SIG_IGN);
}

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Who may join and what is kept, said once at start-up.
void logAccess(const CommandLine& line) {
    if (!line.options.ticketsRequired) {
        printLogLine("Anyone can join, under any name: no --auth-key");
        return;
    }
    printLogLine("Players join with their accounts (key " + line.keyPath + ")");
    if (line.options.accounts) {
        printLogLine("Accounts keep their bags, coins and consumables on the website (" + line.socketPath + ")");
    } else {
        printLogLine("Nothing is kept between visits: no --account-socket");
    }
}

}  // namespace

NoticeWatcher::NoticeWatcher(std::string path, LogSink log) : path_(std::move(path)), log_(std::move(log)) {}

void NoticeWatcher::poll(Server& server, int64_t steadyNs, int64_t unixNow) {
    // due_ starts true so the first call reads at once. An empty path never reads.
    if (path_.empty() || (!due_ && steadyNs < nextRead_)) return;
    due_ = false;
    nextRead_ = steadyNs + kNoticePeriodNs;
    std::string text = readSmallFile(path_);
    // Unchanged text does nothing, so a steady file costs one read per second and no parse.
    if (text == last_) return;
    // Remembered before parsing, so a bad file is reported once, not every second.
    last_ = std::move(text);
    std::string message;
    double seconds = 0.0;
    if (parseNotice(last_, unixNow, message, seconds)) {
        server.setNotice(message, seconds);
    } else if (log_) {
        log_("Ignoring " + path_ + ": the first line is not a unix time");
    }
}

int serverMain(int argc, char** argv) {
    CommandLine line;
    // Drawn before parsing, so a --seed option replaces it.
    line.options.world.runSeed = drawRunSeed();
    // argv[0] is the program name and is skipped.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Configured configured =
        configure(args, std::getenv("VEXMOR_AUTH_KEY"), std::getenv("VEXMOR_ACCOUNT_SOCKET"), line);
    if (configured.exitCode >= 0) {
        // Errors are written before output, and each stream is flushed before returning.
        std::fputs(configured.err.c_str(), stderr);
        std::fflush(stderr);
        std::fputs(configured.out.c_str(), stdout);
        std::fflush(stdout);
        return configured.exitCode;
    }

    // configure leaves socketPath set only when tickets are required, so accounts exist only then.
    if (!line.socketPath.empty()) line.options.accounts = makeWebsiteAccounts(line.socketPath);
    installStopHandler();
    Server server(line.options);
    server.setLog(printLogLine);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "Failed to start server: %s\n", error.c_str());
        return 1;
    }
    logAccess(line);

    const char* noticePath = std::getenv("VEXMOR_NOTICE_FILE");
    NoticeWatcher notice(noticePath != nullptr ? noticePath : "", printLogLine);
    int64_t previous = steadyNanoseconds();
    while (gStopRequested.load() == 0) {
        const int64_t now = steadyNanoseconds();
        // The time actually spent in the last pass, passed to tick in seconds.
        const int64_t dt = now - previous;
        previous = now;
        notice.poll(server, now, static_cast<int64_t>(std::time(nullptr)));
        server.tick(static_cast<double>(dt) / 1e9);
        // A short wait while anyone is playing, and a long one otherwise.
        server.service(server.playingCount() > 0 ? kPlayingWaitMs : kIdleWaitMs);
    }
    printLogLine("Shutting down");
    server.shutdown(kShutdownSeconds);
    return 0;
}

}  // namespace vxm
