#pragma once
// The client's command line: what each option sets, the help text, and the parse that main runs
// once before any window opens. The parse writes nothing and ends nothing itself; it says what
// main must print and with which exit code it must end, so every case can be checked in a test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The command line as read once by main and copied into the ClientApp, which may change its copy
// (the M hot key flips mute).
struct Options {
    bool online = false;
    std::string api;  // website base URL; empty: the game's website
    std::string token;
    bool hasConnect = false;
    std::string connect;
    bool play = false;
    std::string name;  // as typed; cleaned where it is used
    bool hasSeed = false;
    uint32_t seed = 0;
    int32_t level = 1;    // never below 1
    bool secretBoss = false;
    int32_t role = -1;    // -1 none, 0 dps, 1 tank, 2 healer
    bool mute = false;
    bool demo = false;
    bool god = false;
    std::string warp;
    std::string screenshot;
    int32_t frames = 0;   // 0 off, else never below 1
    int32_t fast = 1;     // never below 1
    std::string show;
};

inline constexpr int32_t kDefaultWindowWidth = 1280;
inline constexpr int32_t kDefaultWindowHeight = 720;
inline constexpr int32_t kMinRequestedWidth = 640;
inline constexpr int32_t kMinRequestedHeight = 360;

// What main does after the parse.
enum class LaunchKind : uint8_t {
    Run = 0,        // open the window and play
    Help = 1,       // print the help text on standard output, end with 0
    DumpAudio = 2,  // write the audio files into dumpFolder, end with 0 or 1
    Refuse = 3,     // print errorText on standard error (then the help text when helpAfterError), end with 2
};

struct CommandLine {
    LaunchKind kind = LaunchKind::Run;
    Options options;
    int32_t width = kDefaultWindowWidth;
    int32_t height = kDefaultWindowHeight;
    // -1: neither --fullscreen nor --windowed; else the last of them (1 fullscreen).
    int8_t fullscreenWanted = -1;
    std::string dumpFolder;
    std::string errorText;  // whole lines, each ending in a line feed
    bool helpAfterError = false;
};

// Reads the arguments after the program name, one by one; a later option overwrites an earlier
// one. Stops at --help, -h, --dump-audio and the first bad argument.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// Whether the window starts fullscreen: never for a counted run (--frames), else the last of
// --fullscreen and --windowed, else the saved setting.
bool resolveFullscreen(const CommandLine& line, bool saved);

// The help text, every line ended by a line feed but for the last; main prints it with one more.
std::string helpText(std::string_view defaultWebsite);

// Numbers as the options read them: leading blanks and one sign allowed, reading stops at the
// first character that is not a digit, no digits reads as 0. Never throws, never overflows.
// An unsigned 32-bit value: above 4294967295 reads as 4294967295; a minus sign negates modulo 2^32.
uint32_t readSeed(std::string_view text);
// A count raised to at least 1 and held at most at INT32_MAX.
int32_t readCountAtLeastOne(std::string_view text);
// "WxH" as "%dx%d" reads it (leading blanks before each number, nothing checked after the second);
// false for anything else or a number that does not fit 32 bits.
bool readWindowSize(std::string_view text, int32_t& width, int32_t& height);
