#include "client/settings.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kFolderName = "vex-mor";
constexpr const char* kFileName = "settings.ini";

// The C library's string-to-float conversion, always in the "C" locale, so that a locale with a
// decimal comma never changes what a file means. Its grammar: leading white space, one sign,
// decimal or 0x hexadecimal digits with an optional exponent, inf, infinity and nan.
float toFloat(const char* text, char** end) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale ? ::strtof_l(text, end, cLocale) : std::strtof(text, end);
}

// The longest prefix that reads as a float sets the volume, clamped to 0..1. Nothing readable, a
// value beyond the float range either way (errno ERANGE, so 1e999 and 1e-50 alike) and nan keep
// the current one: a nan has no place in 0..1 and would silence or corrupt the mix.
void applyVolume(const std::string& text, float& volume) {
    char* end = nullptr;
    errno = 0;
    const float value = toFloat(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE || std::isnan(value)) return;
    volume = std::clamp(value, 0.0f, 1.0f);
}

std::string formatVolume(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

const char* flag(bool on) { return on ? "1" : "0"; }

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// One read, taken again when a signal cuts it off.
ssize_t readSome(int fd, char* buffer, size_t size) {
    ssize_t got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR) got = ::read(fd, buffer, size);
    return got;
}

// An empty variable counts as unset: "APPDATA=" must not turn into a folder beside the program.
const char* environmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Names a save tries for its temporary file before it gives up: only names someone else has
// taken are passed over.
constexpr int32_t kTemporaryNameAttempts = 100;

// The links the system itself follows when it opens a path before it gives up with ELOOP.
constexpr int32_t kMaxLinkHops = 40;

// The file a save replaces: path itself, or the file a symbolic link at path ends at (a dotfile
// manager's link), so that the link stays and goes on naming the settings. A relative link is read
// from its own folder. Empty when the links go round in a loop, run longer than the system would
// follow, or cannot be read: then nothing is written, as when the file cannot be opened.
std::string saveTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at = path;
    for (int32_t hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
        if (hops == kMaxLinkHops) return {};
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) return {};
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
}

}  // namespace

std::string settingsPath() {
    namespace fs = std::filesystem;
    if (const char* appData = environmentFolder("APPDATA")) return (fs::path(appData) / kFolderName / kFileName).string();
    // The base directory rules want this one absolute; a relative one is ignored, as if unset.
    const char* xdg = environmentFolder("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / kFolderName / kFileName).string();
    if (const char* home = environmentFolder("HOME")) return (fs::path(home) / ".config" / kFolderName / kFileName).string();
    return (fs::path(".") / kFileName).string();
}

void Settings::applyLine(const std::string& line) {
    const size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) return;
    const std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();

    if (key == "name") {
        if (!value.empty()) name = value.substr(0, std::min<size_t>(16, value.size()));
    } else if (key == "master") {
        applyVolume(value, master);
    } else if (key == "music") {
        applyVolume(value, music);
    } else if (key == "sfx") {
        applyVolume(value, sfx);
    } else if (key == "fullscreen") {
        fullscreen = value == "1";
    } else if (key == "shake") {
        shake = value == "1";
    } else if (key == "fps") {
        fps = value == "1";
    } else if (key == "cursor_move") {
        cursorMove = value == "1";
    } else if (key == "aim_assist") {
        aimAssist = value == "1";
    } else if (key == "role") {
        role = value == "tank" ? 1 : (value == "healer" ? 2 : 0);
    }
}

void Settings::load() { loadFrom(settingsPath()); }

void Settings::loadFrom(const std::string& path) {
    // Only a plain file is read, or the plain file that links end at. Anything else there is left
    // unread: a pipe with no writer would block the open, and a device such as the zero device
    // never ends. The first look keeps a device from even being opened; the open never blocks, and
    // what was opened is looked at again, since the path may have changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The file is read in chunks and only the current line is kept, at most kMaxSettingsLineBytes
    // of it: a line too long to keep is dropped whole while the reader goes on at the next line
    // feed. Only the first kMaxSettingsFileBytes are read, so a runaway or sparse file never holds
    // up the start.
    char chunk[16384];
    std::string line;
    line.reserve(kMaxSettingsLineBytes);
    bool overlong = false;
    bool whole = true;  // the last line read is not cut short by an error or the bound
    size_t total = 0;
    while (total < kMaxSettingsFileBytes) {
        const ssize_t got = readSome(fd, chunk, std::min(sizeof chunk, kMaxSettingsFileBytes - total));
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        total += static_cast<size_t>(got);
        const char* at = chunk;
        const char* const end = chunk + got;
        while (at < end) {
            const char* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const char* const stop = feed ? feed : end;
            const size_t length = static_cast<size_t>(stop - at);
            if (!overlong) {
                if (line.size() + length > kMaxSettingsLineBytes) {
                    overlong = true;
                    line.clear();
                } else {
                    line.append(at, length);
                }
            }
            if (!feed) break;
            if (!overlong) applyLine(line);
            line.clear();
            overlong = false;
            at = feed + 1;
        }
    }
    if (total == kMaxSettingsFileBytes) {
        // At the bound: the file is whole only when nothing follows.
        char next = 0;
        whole = readSome(fd, &next, 1) == 0;
    }
    // The last line may lack its line feed; after a read error, or where the bound cut the file,
    // it may also be cut short, and a cut value (a name, a volume) would be wrong rather than old.
    if (!overlong && whole) applyLine(line);
    ::close(fd);
}

std::string Settings::fileText() const {
    std::string out;
    out += "name=" + name + "\n";
    out += "master=" + formatVolume(master) + "\n";
    out += "music=" + formatVolume(music) + "\n";
    out += "sfx=" + formatVolume(sfx) + "\n";
    out += std::string("fullscreen=") + flag(fullscreen) + "\n";
    out += std::string("shake=") + flag(shake) + "\n";
    out += std::string("fps=") + flag(fps) + "\n";
    out += std::string("cursor_move=") + flag(cursorMove) + "\n";
    out += std::string("aim_assist=") + flag(aimAssist) + "\n";
    out += std::string("role=") + (role == 1 ? "tank" : (role == 2 ? "healer" : "dps")) + "\n";
    return out;
}

void Settings::save() const {
    if (!persist) return;
    saveTo(settingsPath());
}

bool Settings::saveTo(const std::string& path) const {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::string target = saveTarget(path);
    if (target.empty()) return false;
    // Only a settings file is ever replaced. A device, a pipe, a socket or a folder where the
    // links end (a link to the null device is a common way to keep a program from saving) stays
    // as it is: the rename would put a plain file in its place, and as root that could be the
    // system's own device node.
    struct stat old {};
    int32_t mode = -1;
    if (::lstat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        // The new file takes the old one's permission bits: a file the player made private stays so.
        mode = static_cast<int32_t>(old.st_mode & 07777);
    } else if (errno != ENOENT) {
        return false;
    }
    const std::string temporary = writeTemporaryBeside(target, fileText(), mode);
    if (temporary.empty()) return false;
    return replaceWithTemporary(temporary, target);
}

std::string writeTemporaryBeside(const std::string& path, const std::string& text, int32_t mode) {
    // The folder may be shared (wherever the player's link points), so the file is only ever
    // created where nothing has the name yet, and never through a link: a file or link planted at
    // a name is passed over for the next one. Two saves at once take different names.
    // The file is created with no more rights than it ends with (the umask only takes rights
    // away); the exact bits of the old file are then set before any data is written.
    const mode_t createMode = mode >= 0 ? static_cast<mode_t>(mode) & 0777 : 0644;
    const std::string stem = path + ".tmp-" + std::to_string(::getpid()) + "-";
    std::string temporary;
    int fd = -1;
    for (int32_t attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = stem + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST) return {};
    }
    if (fd < 0) return {};
    if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return {};
    }
    // On the disk before the rename, or a power cut could leave the new name on an empty file.
    const bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

bool replaceWithTemporary(const std::string& temporary, const std::string& path) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
