#include "update/update_job.h"

#include <sys/stat.h>

#include <cstdio>
#include <random>
#include <utility>

#include "session/protocol.h"
#include "update/install.h"
#include "update/process.h"
#include "update/sha256.h"
#include "website/background_jobs.h"
#include "website/http.h"

namespace fs = std::filesystem;

namespace update {

namespace {

void finish(Install::State& state, const std::string& error) {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.error = error;
    state.phase.store(error.empty() ? InstallPhase::Done : InstallPhase::Failed);
    state.condition.notify_all();
}

}  // namespace

Install::Install(const Release& release, InstallOptions options)
    : state_(std::make_shared<State>()), totalBytes_(release.size) {
    const bool started = runInBackground([state = state_, release, options = std::move(options)] {
        runInstallJob(*state, release, options);
    });
    if (!started) finish(*state_, "Cancelled");
}

Install::~Install() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->cancel.store(true);
    state_->condition.wait(lock, [&] { return state_->phase.load() != InstallPhase::Installing; });
}

bool Install::cancel() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const InstallPhase phase = state_->phase.load();
    if (phase == InstallPhase::Installing || phase == InstallPhase::Done) return false;
    state_->cancel.store(true);
    return true;
}

fs::path makeDownloadFolder(const fs::path& tempFolder, const std::function<uint32_t()>& draw) {
    fs::path base = tempFolder;
    if (base.empty()) {
        std::error_code ec;
        base = fs::temp_directory_path(ec);
        if (ec || base.empty()) return {};
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const uint32_t first = draw();
        const uint32_t second = draw();
        char name[40];
        std::snprintf(name, sizeof name, "vex-mor-update-%08x%08x", second, first);
        const fs::path folder = base / name;
        // Made private in the same step: nobody else can place or swap a file in it between the
        // download, the digest check and the unpacking.
        if (::mkdir(folder.c_str(), 0700) == 0) return folder;
    }
    return {};
}

std::string downloadFileName(const std::string& url) {
    const size_t slash = url.rfind('/');
    const std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    std::string name;
    for (char c : last) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_';
        if (keep) name += c;
    }
    if (name.empty() || name[0] == '.') return "vex-mor-update";
    return name;
}

void runInstallJob(Install::State& state, const Release& release, const InstallOptions& options) {
    std::random_device random;
    const fs::path folder = makeDownloadFolder(options.tempFolder, [&random] { return static_cast<uint32_t>(random()); });
    const fs::path download = folder / downloadFileName(release.url);
    std::string error;

    if (!release.isSigned || !isAllowedDownloadUrl(release.url)) {
        error = "The download isn't signed as a release of the game";
    } else if (compareVersions(release.version, std::string(vxm::kGameVersion)) <= 0) {
        error = "It isn't newer than the version running";
    } else if (folder.empty()) {
        error = "There is nowhere to put the download";
    }
    if (error.empty()) {
        DownloadRequest request;
        request.url = release.url;
        request.path = download;
        request.expectedSize = release.size;
        request.progress = &state.bytesDone;
        request.cancel = &state.cancel;
        error = httpDownload(request);
    }
    if (error.empty() && options.onDownloaded) options.onDownloaded(download);
    if (error.empty()) {
        std::error_code ec;
        const uintmax_t size = fs::file_size(download, ec);
        if (ec || static_cast<int64_t>(size) != release.size) error = "The download was cut short";
    }
    // Reading a gigabyte takes a while: a cancel, or the program ending, stops it part way.
    const auto stopped = [&state] { return state.cancel.load() || backgroundJobsStopping(); };
    if (error.empty()) {
        const std::string digest = sha256File(download, stopped);
        if (stopped()) {
            error = "Cancelled";
        } else if (digest != release.sha256) {
            error = "The download is damaged: it isn't what the website said it would be";
        }
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (error.empty() && stopped()) error = "Cancelled";
        if (error.empty()) state.phase.store(InstallPhase::Installing);
    }
    if (error.empty()) {
        if (options.onInstalling) options.onInstalling();
        const fs::path target = options.gameFolder.empty() ? gameFolder() : options.gameFolder;
        installDownload(target, download, error);
    }
    if (!folder.empty()) {
        // The lock must be taken only while the clean-up of the download folder can still go on,
        // so this happens before finish publishes the end.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    finish(state, error);
}

}  // namespace update
