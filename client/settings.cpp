#include "client/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kFolderName = "vex-mor";
constexpr const char* kFileName = "settings.ini";

// A volume as the standard string-to-float conversion reads it (leading white space skipped, the
// longest valid prefix used), but in the same way whatever the locale. Values that do not convert
// or are not finite keep the current one; the rest are clamped to 0..1.
void applyVolume(const std::string& text, float& volume) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
    if (pos < text.size() && text[pos] == '+') ++pos;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) return;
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

}  // namespace

std::string settingsPath() {
    namespace fs = std::filesystem;
    if (const char* appData = std::getenv("APPDATA")) return (fs::path(appData) / kFolderName / kFileName).string();
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / kFolderName / kFileName).string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".config" / kFolderName / kFileName).string();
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::string text(kMaxSettingsFileBytes, '\0');
    const size_t got = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(got);

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start <= kMaxSettingsLineBytes) applyLine(text.substr(start, end - start));
        start = end + 1;
    }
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
    const std::string temporary = writeTemporaryBeside(path, fileText());
    if (temporary.empty()) return false;
    return replaceWithTemporary(temporary, path);
}

std::string writeTemporaryBeside(const std::string& path, const std::string& text) {
    // One name per process and call: two clients saving at once never write into one file.
    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {};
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
