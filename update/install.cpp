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
    for (const char* reserved :
         {kWriteProbeName, kUnpackFolderName, kManifestName, kSwapRecordName, kSwapRecordDraftName, kCopyDraftName}) {
        if (name == reserved) return true;
    }
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".old") == 0) return true;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return true;  // a line feed would split a manifest line
    }
    return false;
}

// Two names of one file (not merely equal contents); links are not followed.
bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::error_code lastError() {
    return errno != 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// A file about to be installed: no set-uid or set-gid bit (whatever the archive asked for), and its
// bytes on the disk before its name is moved into the game folder.
bool prepareNewFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && (info.st_mode & (S_ISUID | S_ISGID)) != 0) {
        ok = ::fchmod(fd, info.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID)) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Every change the swap and its rollback make in the game folder, each shown to the hook first.
class FolderChanges {
public:
    explicit FolderChanges(const FolderChangeHook& hook) : hook_(hook) {}

    std::error_code writeFile(FolderChange::Kind kind, const fs::path& path, const std::string& text) {
        if (std::error_code ec = ask(kind, {}, path)) return ec;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return lastError();
        std::error_code ec;
        if (!writeAll(fd, text) || ::fsync(fd) != 0) ec = lastError();
        if (::close(fd) != 0 && !ec) ec = lastError();
        return ec;
    }

    std::error_code link(const fs::path& from, const fs::path& to) {
        if (std::error_code ec = ask(FolderChange::Kind::Link, from, to)) return ec;
        return ::link(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
    }

    std::error_code copy(const fs::path& from, const fs::path& to) {
        if (std::error_code ec = ask(FolderChange::Kind::Copy, from, to)) return ec;
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (!ec && !syncPath(to, false)) ec = std::make_error_code(std::errc::io_error);
        return ec;
    }

    // Replaces an existing `to` in one step.
    std::error_code rename(const fs::path& from, const fs::path& to) {
        if (std::error_code ec = ask(FolderChange::Kind::Rename, from, to)) return ec;
        std::error_code ec;
        fs::rename(from, to, ec);
        return ec;
    }

    // A path that is not there is no error.
    std::error_code remove(const fs::path& path) {
        if (!pathExists(path)) return {};
        if (std::error_code ec = ask(FolderChange::Kind::Remove, {}, path)) return ec;
        std::error_code ec;
        fs::remove(path, ec);
        return ec;
    }

private:
    std::error_code ask(FolderChange::Kind kind, const fs::path& from, const fs::path& to) const {
        return hook_ ? hook_(FolderChange{kind, from, to}) : std::error_code();
    }

    const FolderChangeHook& hook_;
};

struct SwapEntry {
    fs::path name;
    bool replaces = false;  // the folder held a file of this name before the swap
};

// Where the file system cannot give a file a second name (FAT and the like), or the name is taken
// by something that cannot have one; the previous version is then copied instead.
bool linksUnsupported(const std::error_code& ec) {
    return ec == std::errc::operation_not_permitted || ec == std::errc::operation_not_supported ||
           ec == std::errc::too_many_links || ec == std::errc::cross_device_link;
}

// Gives the file at `target` its ".old" name as well, leaving `target` in place.
std::error_code keepPreviousVersion(FolderChanges& changes, const fs::path& folder, const fs::path& target,
                                    const fs::path& old) {
    std::error_code ec = changes.link(target, old);
    if (!ec || !linksUnsupported(ec)) return ec;
    const fs::path draft = folder / kCopyDraftName;
    if ((ec = changes.remove(draft))) return ec;
    if ((ec = changes.copy(target, draft))) return ec;
    return changes.rename(draft, old);
}

std::string recordText(const std::vector<SwapEntry>& entries) {
    std::string text;
    for (const SwapEntry& e : entries) text += (e.replaces ? "replace " : "add ") + e.name.string() + "\n";
    return text;
}

bool isBareName(const fs::path& entry) {
    return !entry.empty() && entry == entry.filename() && entry != "." && entry != "..";
}

// The entries of a swap record; false when it cannot be read.
bool readRecord(const fs::path& path, std::vector<SwapEntry>& entries) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        SwapEntry entry;
        if (line.rfind("replace ", 0) == 0) {
            entry = {line.substr(8), true};
        } else if (line.rfind("add ", 0) == 0) {
            entry = {line.substr(4), false};
        } else {
            continue;
        }
        if (isBareName(entry.name)) entries.push_back(entry);
    }
    return !in.bad();
}

// Undoes the swap's moves from the last to the first. `madeOld`: the ".old" name that the failing
// file's previous version got before its new version failed to move in (empty: none). When
// something cannot be put back, the record stays and the next start finishes the job.
void rollBack(FolderChanges& changes, const fs::path& folder, const std::vector<SwapEntry>& done,
              const fs::path& madeOld) {
    bool ok = true;
    if (!madeOld.empty()) ok = !changes.remove(madeOld) && ok;
    ok = !changes.remove(folder / kCopyDraftName) && ok;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        const fs::path target = folder / it->name;
        if (it->replaces) {
            ok = !changes.rename(oldFilePath(target), target) && ok;
        } else {
            ok = !changes.remove(target) && ok;
        }
    }
    if (!ok) return;
    syncPath(folder, true);
    if (!changes.remove(folder / kSwapRecordName)) changes.remove(manifestPath(folder));
}

// The start after a swap that was cut off: every replaced file gets its previous version back and
// every file that only the new version had goes. Whatever is left to do keeps the record for the
// start after.
void restorePreviousVersion(const fs::path& folder) {
    std::vector<SwapEntry> entries;
    if (!readRecord(folder / kSwapRecordName, entries)) return;
    bool ok = true;
    for (const SwapEntry& entry : entries) {
        const fs::path target = folder / entry.name;
        const fs::path old = oldFilePath(target);
        std::error_code ec;
        if (!entry.replaces) {
            fs::remove(target, ec);
        } else if (pathExists(old)) {
            // Cut off between the two steps, the ".old" name is still a second link to the file in
            // place, and renaming one link of a file over another changes nothing.
            if (sameFile(old, target)) {
                fs::remove(old, ec);
            } else {
                fs::rename(old, target, ec);
            }
        }
        if (ec) ok = false;
    }
    if (!ok) return;
    syncPath(folder, true);
    std::error_code ec;
    fs::remove(folder / kSwapRecordName, ec);
    if (!ec) fs::remove(manifestPath(folder), ec);
}

}  // namespace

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
        runProcess(kArchiveTool,
                   {"--no-same-owner", "--no-same-permissions", "-xf", downloadPath.string(), "-C", unpack.string()},
                   true, kArchiveToolSeconds, &kArchiveToolEnvironment);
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

bool swapInNewVersion(const fs::path& newFolder, const fs::path& folder, std::string& error,
                      const FolderChangeHook& hook) {
    std::vector<SwapEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(newFolder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code statusError;
        if (fs::is_regular_file(it->symlink_status(statusError))) entries.push_back({it->path().filename(), false});
    }
    if (ec || entries.empty()) {
        error = "Could not read the unpacked download";
        return false;
    }
    const std::string failed = "Could not put the new version in place";
    // Only a swap's own record knows which files were new; one that was cut off and could not be
    // put back yet must keep it until a start has done so.
    if (pathExists(folder / kSwapRecordName)) {
        error = failed;
        return false;
    }
    for (SwapEntry& entry : entries) {
        std::error_code statusError;
        const fs::file_status status = fs::symlink_status(folder / entry.name, statusError);
        if (statusError && status.type() != fs::file_type::not_found) {
            error = failed + " (" + entry.name.string() + ": " + describe(statusError) + ")";
            return false;
        }
        entry.replaces = fs::exists(status);
        if (!prepareNewFile(newFolder / entry.name)) {
            error = failed;
            return false;
        }
    }

    FolderChanges changes(hook);
    // Leftovers of an earlier installation: the ".old" names must be free before the record is
    // written, or putting the previous version back could pick up an older one.
    for (const SwapEntry& entry : entries) {
        if (std::error_code stale = changes.remove(oldFilePath(folder / entry.name))) {
            error = failed + " (" + entry.name.string() + ": " + describe(stale) + ")";
            return false;
        }
    }

    // The manifest, then the record, reach the disk before any file moves: whatever happens from
    // here, the next start knows what was set aside and what to put back.
    std::string manifest;
    for (const SwapEntry& entry : entries) manifest += entry.name.string() + "\n";
    const fs::path draft = folder / kSwapRecordDraftName;
    bool written = !changes.writeFile(FolderChange::Kind::WriteManifest, manifestPath(folder), manifest) &&
                   syncPath(folder, true);
    written = written && !changes.writeFile(FolderChange::Kind::WriteRecord, draft, recordText(entries)) &&
              !changes.rename(draft, folder / kSwapRecordName) && syncPath(folder, true);
    if (!written) {
        std::error_code ignored;
        fs::remove(draft, ignored);
        fs::remove(folder / kSwapRecordName, ignored);
        fs::remove(manifestPath(folder), ignored);
        error = failed;
        return false;
    }

    std::vector<SwapEntry> done;
    for (const SwapEntry& entry : entries) {
        const fs::path target = folder / entry.name;
        std::error_code failure;
        fs::path madeOld;
        if (entry.replaces) {
            failure = keepPreviousVersion(changes, folder, target, oldFilePath(target));
            if (!failure) madeOld = oldFilePath(target);
        }
        if (!failure) failure = changes.rename(newFolder / entry.name, target);
        if (failure) {
            rollBack(changes, folder, done, madeOld);
            error = failed + " (" + entry.name.string() + ": " + describe(failure) + ")";
            return false;
        }
        done.push_back(entry);
    }
    // The moves reach the disk before the record goes: a crash can never leave the record gone
    // with the moves lost.
    std::error_code finished = syncPath(folder, true) ? std::error_code() : std::make_error_code(std::errc::io_error);
    if (!finished) finished = changes.remove(folder / kSwapRecordName);
    if (finished) {
        rollBack(changes, folder, done, fs::path());
        error = failed + " (" + std::string(kSwapRecordName) + ": " + describe(finished) + ")";
        return false;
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
    std::error_code ignored;
    fs::remove(folder / kSwapRecordDraftName, ignored);
    fs::remove(folder / kCopyDraftName, ignored);
    if (pathExists(folder / kSwapRecordName)) {
        restorePreviousVersion(folder);
        return;
    }

    std::vector<fs::path> entries;
    std::ifstream manifest(manifestPath(folder), std::ios::binary);
    if (!manifest) {
        entries = {kProgramFileName, "vexmor-server", "README.md"};
    } else {
        std::string line;
        while (std::getline(manifest, line)) {
            const fs::path entry(line);
            // Only bare names: a line can never reach outside the game folder.
            if (isBareName(entry)) entries.push_back(entry);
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
            // A file set aside by an installation that was cut off before it kept a swap record.
            fs::rename(old, target, ec);
            if (ec) ok = false;
        }
    }
    if (ok) fs::remove(manifestPath(folder), ignored);
}

}  // namespace update
