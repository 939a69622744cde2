#include "update/install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "update/process.h"

namespace fs = std::filesystem;

namespace update {

namespace {

std::string cannotChange(const fs::path& folder) {
    return "The game can't change " + folder.string() + ", so it can't update itself there";
}

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes a file's or a folder's contents to the disk, so that a crash after the moves that follow
// cannot leave the renamed files empty or the manifest missing.
bool syncPath(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool writeManifest(const fs::path& path, const std::vector<fs::path>& names) {
    std::string text;
    for (const fs::path& name : names) text += name.string() + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    return ok;
}

std::string describe(const std::error_code& code) {
    std::string text = code.message();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t')) {
        text.pop_back();
    }
    return text.empty() ? "unknown error" : text;
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool isReservedName(const std::string& name) {
    if (name == kWriteProbeName || name == kUnpackFolderName || name == kManifestName) return true;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".old") == 0) return true;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return true;  // a line feed would split a manifest line
    }
    return false;
}

struct Moved {
    fs::path target;
    bool setAside;
};

// Puts the folder back as it was before the swap began. False when a file could not be restored,
// which leaves the manifest in place for the next start's clean-up to finish the job.
bool rollBack(const std::vector<Moved>& done, const Moved& failing, const FileMover& move) {
    bool ok = true;
    if (failing.setAside) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(failing.target, ec);
        if (ec || !fs::exists(status)) ok = !move(oldFilePath(failing.target), failing.target) && ok;
    }
    // The new file goes first: should the old one then fail to move back, its name stays free
    // and the next start's clean-up moves it back (an existing file there would be taken for the
    // installed version and the old one deleted).
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        std::error_code ec;
        fs::remove(it->target, ec);
        if (it->setAside) {
            ok = !move(oldFilePath(it->target), it->target) && ok;
        } else if (ec) {
            ok = false;
        }
    }
    return ok;
}

}  // namespace

std::error_code renameFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

fs::path oldFilePath(const fs::path& path) {
    fs::path old = path;
    old += ".old";
    return old;
}

fs::path manifestPath(const fs::path& folder) { return folder / kManifestName; }

bool checkGameFolderWritable(std::string& error) {
    const fs::path program = ownProgramPath();
    if (program.empty()) {
        error = "The game can't find itself to update.";
        return false;
    }
    return checkGameFolderWritable(program.parent_path(), error);
}

bool checkGameFolderWritable(const fs::path& folder, std::string& error) {
    const fs::path probe = folder / kWriteProbeName;
    // Never opens what is already there: a probe left by a crash, or a link planted in its place,
    // is removed (the link itself, not what it points to) and the probe made anew.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(probe.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) fd = ::open(probe.c_str(), flags, 0600);
    if (fd < 0) {
        error = cannotChange(folder) + ".";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool installDownload(const fs::path& downloadPath, std::string& error) {
    return installDownload(gameFolder(), downloadPath, error);
}

bool installDownload(const fs::path& folder, const fs::path& downloadPath, std::string& error) {
    const fs::path unpack = folder / kUnpackFolderName;
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(unpack, ignored);
    // Private while it is filled: nobody else can change an unpacked file between the checks
    // below and the moment it is moved into place.
    if (folder.empty() || ::mkdir(unpack.c_str(), 0700) != 0) {
        error = cannotChange(folder);
        return false;
    }

    const bool unpacked =
        runProcess(kArchiveTool, {"-xf", downloadPath.string(), "-C", unpack.string()}, true, kArchiveToolSeconds);
    const fs::path newFolder = unpacked ? findUnpackedFolder(unpack) : fs::path();
    bool ok = false;
    if (newFolder.empty()) {
        error = "Could not unpack the download";
    } else if (const std::string problem = unpackedReleaseProblem(newFolder); !problem.empty()) {
        error = problem;
    } else if (!fs::is_regular_file(fs::symlink_status(newFolder / kProgramFileName, ignored))) {
        error = "The download holds no game";
    } else {
        ok = swapInNewVersion(newFolder, folder, error);
    }
    fs::remove_all(unpack, ignored);
    return ok;
}

fs::path findUnpackedFolder(const fs::path& unpackFolder) {
    std::error_code ec;
    fs::directory_iterator it(unpackFolder, ec);
    if (ec) return {};
    int count = 0;
    fs::path folder;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return {};
        ++count;
        std::error_code statusError;
        if (fs::is_directory(it->symlink_status(statusError))) folder = it->path();
    }
    if (ec || count != 1) return {};
    return folder;
}

std::string unpackedReleaseProblem(const fs::path& newFolder) {
    const std::string refused = "The download holds files the game won't install";
    std::error_code ec;
    fs::recursive_directory_iterator it(newFolder, fs::directory_options::none, ec);
    if (ec) return "Could not read the unpacked download";
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) return "Could not read the unpacked download";
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0) return "Could not read the unpacked download";
        if (S_ISLNK(info.st_mode)) return refused;
        if (S_ISREG(info.st_mode) && info.st_nlink > 1) return refused;
        if (it.depth() == 0 && S_ISREG(info.st_mode) && isReservedName(it->path().filename().string())) return refused;
    }
    if (ec) return "Could not read the unpacked download";
    return {};
}

bool swapInNewVersion(const fs::path& newFolder, const fs::path& folder, std::string& error, const FileMover& move) {
    std::vector<fs::path> names;
    std::error_code ec;
    fs::directory_iterator it(newFolder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code statusError;
        if (fs::is_regular_file(it->symlink_status(statusError))) names.push_back(it->path().filename());
    }
    if (ec || names.empty()) {
        error = "Could not read the unpacked download";
        return false;
    }

    // The manifest, the new files and the folder entry of the manifest reach the disk before any
    // file moves: whatever happens from here, the next start knows what was set aside.
    bool written = writeManifest(manifestPath(folder), names);
    for (const fs::path& name : names) written = written && syncPath(newFolder / name, false);
    written = written && syncPath(folder, true);
    if (!written) {
        std::error_code ignored;
        fs::remove(manifestPath(folder), ignored);
        error = "Could not put the new version in place";
        return false;
    }

    std::vector<Moved> done;
    for (const fs::path& name : names) {
        Moved entry{folder / name, false};
        const fs::path old = oldFilePath(entry.target);
        std::error_code ignored;
        fs::remove(old, ignored);  // a leftover of an earlier installation

        std::error_code failure;
        const fs::file_status status = fs::symlink_status(entry.target, failure);
        if (failure && status.type() == fs::file_type::not_found) failure.clear();
        if (!failure && fs::exists(status)) {
            entry.setAside = true;
            failure = move(entry.target, old);
        }
        if (!failure) failure = move(newFolder / name, entry.target);
        if (failure) {
            if (rollBack(done, entry, move)) fs::remove(manifestPath(folder), ignored);
            error = "Could not put the new version in place (" + name.string() + ": " + describe(failure) + ")";
            return false;
        }
        done.push_back(entry);
    }
    syncPath(folder, true);
    return true;
}

void cleanUpAfterUpdate() { cleanUpAfterUpdate(gameFolder()); }

void cleanUpAfterUpdate(const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder / kUnpackFolderName, ignored);
    removeOldFiles(folder);
}

void removeOldFiles(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::ifstream manifest(manifestPath(folder), std::ios::binary);
    if (!manifest) {
        entries = {kProgramFileName, "vexmor-server", "README.md"};
    } else {
        std::string line;
        while (std::getline(manifest, line)) {
            if (line.empty()) continue;
            const fs::path entry(line);
            // Only bare names: a line can never reach outside the game folder.
            if (entry == entry.filename() && entry != "." && entry != "..") entries.push_back(entry);
        }
    }

    bool ok = true;
    for (const fs::path& entry : entries) {
        const fs::path target = folder / entry;
        const fs::path old = oldFilePath(target);
        std::error_code ec;
        const fs::file_status oldStatus = fs::symlink_status(old, ec);
        if (ec || !fs::exists(oldStatus)) continue;
        if (pathExists(target)) {
            if (!fs::remove(old, ec) || ec) ok = false;
        } else {
            // An installation that was cut off set this file aside and never put a new one there.
            if (renameFile(old, target)) ok = false;
        }
    }
    std::error_code ignored;
    if (ok) fs::remove(manifestPath(folder), ignored);
}

}  // namespace update
