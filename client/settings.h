#pragma once
// The player's saved settings and their file, "settings.ini": one setting a line, the key, "=" and
// the value. main fills the defaults and reads the file before the command line; the ClientApp
// writes it back when the player leaves the settings screen, before joining online play and at
// exit. Nothing is ever written while persist is off (a --frames run), so automated runs never
// touch the player's file.
#include <cstdint>
#include <string>

struct Settings {
    std::string name = "Player";
    float master = 0.8f;
    float music = 0.55f;
    float sfx = 0.8f;
    bool fullscreen = false;
    bool shake = true;
    bool fps = false;
    bool aimAssist = true;
    bool cursorMove = false;  // W walks toward the pointer
    int32_t role = 0;         // 0 DPS, 1 TANK, 2 HEALER
    bool persist = true;      // not stored: off with --frames

    // Reads settingsPath(). A missing or garbled file never fails: what cannot be read keeps its
    // current value.
    void load();
    // Writes settingsPath() when persist is on, creating its folder. Failures are silent: the
    // settings stay in memory and the old file stays whole.
    void save() const;

    // Reads only a regular file (or the one that links end at), at most its first
    // kMaxSettingsFileBytes; a pipe, a device, a socket or a folder there is neither read nor
    // waited for, and changes nothing. Never blocks.
    void loadFrom(const std::string& path);
    // Writes a temporary file beside path and renames it over path, so a crash or a full disk
    // leaves either the old file or the new one, never a torn one. When path is a symbolic link
    // the file it ends at is replaced and the link stays; the new file keeps the old one's
    // permission bits. Only a regular file (or none) is replaced: a device, a pipe, a socket or a
    // folder there is left alone. False when nothing was replaced.
    bool saveTo(const std::string& path) const;

    // The ten lines in the file's order, each ended by a line feed.
    std::string fileText() const;
    // Applies one line of the file (without its line feed); lines the reader does not know change
    // nothing.
    void applyLine(const std::string& line);
};

// Where the settings live: $APPDATA/vex-mor when APPDATA is set; else $XDG_CONFIG_HOME/vex-mor;
// else $HOME/.config/vex-mor; "settings.ini" in the working folder when none of the three is set.
// An empty variable counts as unset, and so does a relative XDG_CONFIG_HOME.
std::string settingsPath();

// A line longer than this (without its line feed) is skipped as garbled; every line after it is
// still read, up to the file bound below.
inline constexpr size_t kMaxSettingsLineBytes = 4096;
// The settings file is ten short lines: no more than its first mebibyte is read. A line that
// reaches past the bound is not applied, nor any line after it.
inline constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;

// The two steps of saveTo, apart so that a crash between them can be shown to leave the old file
// whole. The first returns the temporary file's path, empty when it could not be written whole;
// mode, when not negative, gives the file those permission bits (else 0644 less the umask). The
// temporary file is path + ".tmp-" + the process id + "-" + the first attempt number, from 0,
// whose name is free; nothing already there, a link included, is ever opened or replaced.
std::string writeTemporaryBeside(const std::string& path, const std::string& text, int32_t mode = -1);
bool replaceWithTemporary(const std::string& temporary, const std::string& path);
