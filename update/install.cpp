#include "update/install.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

std::error_code lastError() {
    return errno != 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// Flushes a file's or a folder's contents to the disk, so that a crash after the moves that follow
// cannot leave the renamed files empty or the manifest missing.
std::error_code syncPath(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return lastError();
    std::error_code ec;
    if (::fsync(fd) != 0) ec = lastError();
    if (::close(fd) != 0 && !ec) ec = lastError();
    return ec;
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

// A real folder, not a link to one.
bool isFolder(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The advisory lock on the game folder, taken without waiting and held until destroyed. Locks of
// this kind belong to the open folder, so two copies of the game exclude each other, and so do two
// takers within one program.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        int result = 0;
        while ((result = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            takenElsewhere_ = errno == EWOULDBLOCK;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing the folder lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool takenElsewhere() const { return takenElsewhere_; }

private:
    int fd_ = -1;
    bool takenElsewhere_ = false;
};

// Opens the folder `name` in the folder open at `parent` for listing, after giving it its owner's
// read, write and search rights. The rights change through the folder's own descriptor, opened
// without following a link, and never by a path: a folder swapped for a link meanwhile is simply
// not opened, so nothing outside the tree ever changes. -1 when `name` is no folder (a link, a
// file) or cannot be opened.
int openFolderWritable(int parent, const char* name) {
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, name, flags);
    if (fd < 0 && errno == EACCES) {
        // Its owner may not even read it: its rights change through its parent's descriptor, by a
        // call that refuses a link, and then it opens.
        struct stat info {};
        if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
            ::fchmodat(parent, name, (info.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) != 0) {
            return -1;
        }
        fd = ::openat(parent, name, flags);
    }
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(fd, (info.st_mode & 07777) | S_IRWXU);
    return fd;
}

// Opens up every folder below the folder open at `fd`, each before it is listed; takes `fd`.
void openUpFoldersBelow(int fd) {
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const int child = openFolderWritable(::dirfd(folder), entry->d_name);
        if (child >= 0) openUpFoldersBelow(child);
    }
    ::closedir(folder);
}

// Gives every folder under `root`, and `root` itself, its owner's read, write and search rights,
// each before it is listed; links are never followed, `root` included.
void makeFoldersWritable(const fs::path& root) {
    const int fd = openFolderWritable(AT_FDCWD, root.c_str());
    if (fd >= 0) openUpFoldersBelow(fd);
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

// A file about to be installed: no set-uid or set-gid bit (whatever the archive asked for), and its
// bytes on the disk before its name is moved into the game folder.
std::error_code prepareNewFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return lastError();
    std::error_code ec;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ec = lastError();
    } else if (!S_ISREG(info.st_mode)) {
        ec = std::make_error_code(std::errc::invalid_argument);
    } else if ((info.st_mode & (S_ISUID | S_ISGID)) != 0 &&
               ::fchmod(fd, info.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID)) != 0) {
        ec = lastError();
    } else if (::fsync(fd) != 0) {
        ec = lastError();
    }
    if (::close(fd) != 0 && !ec) ec = lastError();
    return ec;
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
        if (!ec) ec = syncPath(to, false);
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

    // A file that must be there: its absence is the error.
    std::error_code removeExisting(const fs::path& path) {
        if (std::error_code ec = ask(FolderChange::Kind::Remove, {}, path)) return ec;
        return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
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

// Gives the file at `target` its ".old" name as well, leaving `target` in place. A folder has no
// second name: it is renamed to its ".old" name (`movedAside`), leaving the name free a moment.
std::error_code keepPreviousVersion(FolderChanges& changes, const fs::path& folder, const fs::path& target,
                                    const fs::path& old, bool& movedAside) {
    movedAside = false;
    if (isFolder(target)) {
        std::error_code ec = changes.rename(target, old);
        movedAside = !ec;
        return ec;
    }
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

// Puts a previous version back under its name. A folder cannot be renamed over a file: the new
// file in its place goes first.
std::error_code putBack(FolderChanges& changes, const fs::path& target) {
    const fs::path old = oldFilePath(target);
    if (isFolder(old) && pathExists(target) && !isFolder(target)) {
        if (std::error_code ec = changes.remove(target)) return ec;
    }
    return changes.rename(old, target);
}

// Undoes the swap's moves from the last to the first. `failing`: the file whose new version did
// not get in; `madeOld`: its previous version had got its ".old" name by then, as a second name or,
// `movedAside`, as a folder renamed there. When something cannot be put back, the record stays and
// the next start finishes the job.
void rollBack(FolderChanges& changes, const fs::path& folder, const std::vector<SwapEntry>& done,
              const fs::path& failing, bool madeOld, bool movedAside) {
    bool ok = true;
    if (madeOld) {
        const fs::path old = oldFilePath(folder / failing);
        ok = !(movedAside ? changes.rename(old, folder / failing) : changes.remove(old)) && ok;
    }
    ok = !changes.remove(folder / kCopyDraftName) && ok;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        const fs::path target = folder / it->name;
        if (it->replaces) {
            ok = !putBack(changes, target) && ok;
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
                // A folder set aside cannot be renamed over the new file that took its name.
                if (isFolder(old) && pathExists(target) && !isFolder(target)) fs::remove(target, ec);
                if (!ec) fs::rename(old, target, ec);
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

bool installDownload(const fs::path& folder, const fs::path& downloadPath, std::string& error,
                     const FolderChangeHook& hook) {
    const auto ask = [&hook](FolderChange::Kind kind, const fs::path& path) {
        return hook ? hook(FolderChange{kind, {}, path}) : std::error_code();
    };
    if (folder.empty()) {
        error = cannotChange(folder);
        return false;
    }
    const FolderLock lock(folder);
    if (!lock.held()) {
        error = lock.takenElsewhere()
                    ? "Another copy of the game is changing " + folder.string() + ", so it can't update itself there now"
                    : cannotChange(folder);
        return false;
    }
    const fs::path unpack = folder / kUnpackFolderName;
    if (pathExists(unpack) && !ask(FolderChange::Kind::Remove, unpack)) removeWhole(unpack);
    // Private while it is filled: nobody else can change an unpacked file between the checks
    // below and the moment it is moved into place.
    if (::mkdir(unpack.c_str(), 0700) != 0) {
        error = cannotChange(folder);
        return false;
    }

    // No time limit: the archive may be a gigabyte, unpacked onto a slow card.
    const bool unpacked =
        !ask(FolderChange::Kind::Unpack, unpack) &&
        runProcess(kArchiveTool,
                   {"--no-same-owner", "--no-same-permissions", "-xf", downloadPath.string(), "-C", unpack.string()},
                   true, 0, &kArchiveToolEnvironment);
    // The archive's folder modes survive the unpacking; a read-only folder would keep its files
    // from being moved out, and itself from being removed.
    if (unpacked) makeFoldersWritable(unpack);
    const fs::path newFolder = unpacked ? findUnpackedFolder(unpack) : fs::path();
    std::error_code ignored;
    bool ok = false;
    if (newFolder.empty()) {
        error = "Could not unpack the download";
    } else if (const std::string problem = unpackedReleaseProblem(newFolder); !problem.empty()) {
        error = problem;
    } else if (!fs::is_regular_file(fs::symlink_status(newFolder / kProgramFileName, ignored))) {
        error = "The download holds no game";
    } else {
        ok = swapInNewVersion(newFolder, folder, error, hook);
    }
    if (!ask(FolderChange::Kind::Remove, unpack)) removeWhole(unpack);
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
    fs::directory_iterator it(newFolder, ec);
    if (ec) return "Could not read the unpacked download";
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return "Could not read the unpacked download";
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0) return "Could not read the unpacked download";
        if (S_ISLNK(info.st_mode)) return refused;
        if (S_ISREG(info.st_mode) && (info.st_nlink > 1 || isReservedName(it->path().filename().string()))) {
            return refused;
        }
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
    const auto failed = [&error](const fs::path& name, const std::error_code& reason) {
        error = "Could not put the new version in place (" + name.string() + ": " + describe(reason) + ")";
        return false;
    };
    // Only a swap's own record knows which files were new; one that was cut off and could not be
    // put back yet must keep it until a start has done so.
    if (pathExists(folder / kSwapRecordName)) {
        return failed(kSwapRecordName, std::make_error_code(std::errc::file_exists));
    }
    for (SwapEntry& entry : entries) {
        std::error_code statusError;
        const fs::file_status status = fs::symlink_status(folder / entry.name, statusError);
        if (statusError && status.type() != fs::file_type::not_found) return failed(entry.name, statusError);
        entry.replaces = fs::exists(status);
        if (std::error_code prepared = prepareNewFile(newFolder / entry.name)) return failed(entry.name, prepared);
    }

    FolderChanges changes(hook);
    // Leftovers of an earlier installation: the ".old" names must be free before the record is
    // written, or putting the previous version back could pick up an older one.
    for (const SwapEntry& entry : entries) {
        if (std::error_code stale = changes.remove(oldFilePath(folder / entry.name))) return failed(entry.name, stale);
    }

    // The manifest, then the record, reach the disk before any file moves: whatever happens from
    // here, the next start knows what was set aside and what to put back.
    std::string manifest;
    for (const SwapEntry& entry : entries) manifest += entry.name.string() + "\n";
    const fs::path draft = folder / kSwapRecordDraftName;
    fs::path failing = kManifestName;
    std::error_code writeError = changes.writeFile(FolderChange::Kind::WriteManifest, manifestPath(folder), manifest);
    if (!writeError) writeError = syncPath(folder, true);
    if (!writeError) {
        failing = kSwapRecordName;
        writeError = changes.writeFile(FolderChange::Kind::WriteRecord, draft, recordText(entries));
    }
    if (!writeError) writeError = changes.rename(draft, folder / kSwapRecordName);
    if (!writeError) writeError = syncPath(folder, true);
    if (writeError) {
        std::error_code ignored;
        fs::remove(draft, ignored);
        fs::remove(folder / kSwapRecordName, ignored);
        fs::remove(manifestPath(folder), ignored);
        return failed(failing, writeError);
    }

    std::vector<SwapEntry> done;
    for (const SwapEntry& entry : entries) {
        const fs::path target = folder / entry.name;
        std::error_code failure;
        bool madeOld = false;
        bool movedAside = false;
        if (entry.replaces) {
            failure = keepPreviousVersion(changes, folder, target, oldFilePath(target), movedAside);
            madeOld = !failure;
        }
        if (!failure) failure = changes.rename(newFolder / entry.name, target);
        if (failure) {
            rollBack(changes, folder, done, entry.name, madeOld, movedAside);
            return failed(entry.name, failure);
        }
        done.push_back(entry);
    }
    // The moves reach the disk before the record goes: a crash can never leave the record gone
    // with the moves lost. A record that is gone by now was taken by someone else, who may have
    // put the previous version back meanwhile: the swap has not held, and is undone.
    std::error_code finished = syncPath(folder, true);
    if (!finished) finished = changes.removeExisting(folder / kSwapRecordName);
    if (finished) {
        rollBack(changes, folder, done, fs::path(), false, false);
        return failed(kSwapRecordName, finished);
    }
    syncPath(folder, true);
    return true;
}

std::error_code removeWhole(const fs::path& path) {
    makeFoldersWritable(path);
    std::error_code ec;
    fs::remove_all(path, ec);
    return ec;
}

void cleanUpAfterUpdate() { cleanUpAfterUpdate(gameFolder()); }

void cleanUpAfterUpdate(const fs::path& folder) {
    if (folder.empty()) return;
    // Another copy of the game may be installing right now: its unpack folder, record and set-aside
    // files are not leftovers.
    const FolderLock lock(folder);
    if (!lock.held()) return;
    removeWhole(folder / kUnpackFolderName);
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
    const bool listed = static_cast<bool>(manifest);
    if (!listed) {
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
            // A folder that a listed file replaced was set aside whole, and goes whole.
            if (listed && isFolder(old)) {
                if (removeWhole(old)) ok = false;
            } else if (!fs::remove(old, ec) || ec) {
                ok = false;
            }
        } else {
            // A file set aside by an installation that was cut off before it kept a swap record.
            fs::rename(old, target, ec);
            if (ec) ok = false;
        }
    }
    if (ok) fs::remove(manifestPath(folder), ignored);
}

}  // namespace update
