#pragma once
// One update downloaded, checked and installed on a background job while the update screen polls
// its progress once a frame and never blocks. The job repeats the offer's signature and version
// checks, downloads into a fresh private folder under the system's temporary folder, checks size
// and SHA-256 against the signed values and, unless cancelled by then, installs in place.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "update/release.h"

namespace update {

enum class InstallPhase : int32_t { Downloading = 0, Installing = 1, Done = 2, Failed = 3 };

// Where an installation happens. The defaults are the running game's folder and the system's
// temporary folder; tests point both at folders of their own.
struct InstallOptions {
    std::filesystem::path gameFolder;
    std::filesystem::path tempFolder;
    // Called on the job's thread once the phase is Installing, before any file changes.
    std::function<void()> onInstalling;
    // Called on the job's thread with the downloaded file once the download has ended well, before
    // its size and digest are checked.
    std::function<void(const std::filesystem::path&)> onDownloaded;
};

class Install {
public:
    // Shared with the job, which holds its own reference: the State outlives a destroyed Install.
    struct State {
        std::atomic<InstallPhase> phase{InstallPhase::Downloading};
        std::atomic<int64_t> bytesDone{0};
        std::atomic<bool> cancel{false};
        std::string error;  // the failure sentence (no full stop); read only after seeing Failed
        std::mutex mutex;   // the cancel check before installing, phase changes, cancel(), the destructor's wait
        std::condition_variable condition;  // notified when the job sets its final phase
    };

    // Starts the job at once.
    explicit Install(const Release& release, InstallOptions options = {});
    // Cancels; returns at once while downloading, and waits while files are being swapped.
    ~Install();
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

    // True (cancel set) while downloading or failed; false once installing or done, when the
    // game's files are already being replaced or are in place.
    bool cancel();

    const State& state() const { return *state_; }
    int64_t totalBytes() const { return totalBytes_; }

private:
    std::shared_ptr<State> state_;
    int64_t totalBytes_ = 0;
};

// The job's body; runs on the job's thread.
void runInstallJob(Install::State& state, const Release& release, const InstallOptions& options);

// A new private folder "vex-mor-update-%08x%08x" in `tempFolder` (the system's when empty), the
// name drawn from `draw`; up to 8 tries. Empty when none could be made.
std::filesystem::path makeDownloadFolder(const std::filesystem::path& tempFolder,
                                         const std::function<uint32_t()>& draw);
// The last piece of the address with everything but letters, digits, '-', '.' and '_' dropped;
// "vex-mor-update" when nothing is left or it begins with '.'.
std::string downloadFileName(const std::string& url);

}  // namespace update
