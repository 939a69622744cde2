/*
 * Turns the program's arguments into a CommandLine. parseCommandLine walks them once, filling
 * Options and the launch kind, and stops at the first argument that ends the run: help, an audio
 * dump or an error. Numeric values all go through readDecimal, which readSeed, readCountAtLeastOne
 * and readInt32 wrap with their own ranges and fallbacks. resolveFullscreen later combines the
 * parsed choice with the saved setting, and helpText builds the usage text from the two option
 * tables.
 */
#include "client/options.h"

#include <climits>
#include <cstdint>

namespace {

// These are the six characters C's isspace accepts in the default locale, so leading blanks are
// skipped as strtol skips them.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The sign and the digits of a decimal number at pos, as C's conversions read it; the magnitude
// saturates at `limit`. pos ends after the last digit. False when no digit follows.
bool readDecimal(std::string_view text, size_t& pos, uint64_t limit, bool& negative, uint64_t& magnitude) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    magnitude = 0;
    const size_t first = pos;
    while (pos < text.size() && isDigit(text[pos])) {
        const uint64_t digit = static_cast<uint64_t>(text[pos] - '0');
        // This saturates without overflow: magnitude*10+digit stays within limit exactly when
        // magnitude <= (limit-digit)/10. With limit 2147483649, reading 2147483650 reaches
        // 214748365 before the last digit, which exceeds (2147483649-0)/10 = 214748364, so
        // magnitude becomes the limit and stays there for any later digit.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
        ++pos;
    }
    // On failure pos has still moved past any blanks and sign. readInt32 refuses in that case,
    // while readSeed and readCountAtLeastOne ignore the result and use the zero magnitude.
    return pos > first;
}

// One decimal integer that fits an int32 exactly, as %d reads it.
bool readInt32(std::string_view text, size_t& pos, int32_t& out) {
    bool negative = false;
    uint64_t magnitude = 0;
    // One past the largest magnitude, so that saturation shows as out of range.
    const uint64_t limit = static_cast<uint64_t>(INT32_MAX) + 2;
    if (!readDecimal(text, pos, limit, negative, magnitude)) return false;
    // The negative side reaches one further, so -2147483648 is accepted while 2147483648 is not.
    const uint64_t most = negative ? static_cast<uint64_t>(INT32_MAX) + 1 : static_cast<uint64_t>(INT32_MAX);
    if (magnitude > most) return false;
    // Negating in 64 bits keeps the magnitude 2147483648 from overflowing before it narrows to
    // INT32_MIN.
    out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

struct HelpLine {
    const char* option;  // empty: a continuation of the description above
    const char* description;
};

constexpr HelpLine kPlayerOptions[] = {
    {"--play", "skip the menu and start a single player game"},
    {"--online", "skip the menu: online play, joining at once if signed in"},
    {"--name NAME", "player name in single player, and with --connect"},
    {"--class ROLE", "online role: dps, tank or healer"},
    {"--seed N", "world seed for single player (default: random)"},
    {"--level N", "starting level for single player"},
    {"--secret-boss", "always generate the secret boss room"},
    {"--fullscreen", "start in borderless fullscreen"},
    {"--windowed", "start in a window"},
    {"--mute", "start with sound off (M toggles in game)"},
    {"--help", "show this text"},
};

// The --api line names the default website and is built separately.
constexpr HelpLine kDevelopmentOptions[] = {
    {"", "game server; a development one: web/DEVBOOK.md"},
    {"--token TOKEN", "sign in with this session token for this run, leaving the saved sign-in alone"},
    {"--connect ADDR", "skip the menu and join a game server without an account (host or host:port);"},
    {"", "only a server without --auth-key lets you in"},
    {"--demo", "let a bot play"},
    {"--god", "take no damage (single player)"},
    {"--warp WHERE", "start at 'boss', 'secret' or a save point number, fully armed;"},
    {"", "'gallery' lines up every character for an art check, 'guns' every weapon,"},
    {"", "'crowd' friends standing over you, one of them aimed at with --class healer or tank;"},
    {"", "'wardrobe' every role in the same outfits; 'bags' every bag on every role;"},
    {"", "'dark', 'fire', 'gas', 'mines', 'shop' and 'closet' start by that"},
    {"--fast N", "run N simulation steps per frame"},
    {"--frames N", "exit after N frames"},
    {"--screenshot FILE", "with --frames: save the last frame as a PNG"},
    {"--show SCREEN", "open 'settings', 'pause', 'scores', 'standings', 'gear', 'shop', 'debug' or 'error' directly"},
    {"", "('online': signed in, or as if; 'signin' and 'code': the sign-in's two steps; 'down': the"},
    {"", "server down, waiting to try again; 'connecting': joining; 'update': downloading a new"},
    {"", "version, 'update-page': one the game can't install itself, 'update-failed')"},
    {"", "('skills' / 'offer': powerups held / a choice of them; 'raid', 'meteor', 'portal', 'flare',"},
    {"", "'breach' or 'wheel', optionally @FRAME: start that environment event; 'tip0' to 'tip5':"},
    {"", "the mouse resting on that quick-bar key (tip6: on a waiting powerup); 'later': a powerup"},
    {"", "choice put off, waiting by the bar; 'outlet': at a power outlet, shield low; 'frame0' to"},
    {"", "'frame8': the mouse resting on that party frame; 'notice': a server notice counting down"},
    {"", "to a shutdown)"},
    {"--size WxH", "initial window size"},
    {"--dump-audio DIR", "write all synthesised sounds and music to DIR as WAV files"},
};

// Two blanks, the option left-aligned in 21 places, the description; continuations start at 23.
void appendHelpLine(std::string& out, std::string_view option, std::string_view description) {
    std::string field(option);
    // Options of 21 characters or more are not cut, so the description then follows them with no
    // gap.
    if (field.size() < 21) field.append(21 - field.size(), ' ');
    out += "\n  ";
    out += field;
    out += description;
}

}  // namespace

uint32_t readSeed(std::string_view text) {
    size_t pos = 0;
    bool negative = false;
    uint64_t magnitude = 0;
    // The result is ignored: text without digits gives 0, and larger values saturate at
    // UINT32_MAX.
    readDecimal(text, pos, UINT32_MAX, negative, magnitude);
    const uint32_t value = static_cast<uint32_t>(magnitude);
    // A minus sign wraps modulo 2^32, so "-1" yields 4294967295 and "-0" yields 0.
    return negative ? static_cast<uint32_t>(0u - value) : value;
}

int32_t readCountAtLeastOne(std::string_view text) {
    size_t pos = 0;
    bool negative = false;
    uint64_t magnitude = 0;
    readDecimal(text, pos, INT32_MAX, negative, magnitude);
    // Zero, any negative number or no digits at all gives 1, so "-5" and "abc" both become 1;
    // anything above INT32_MAX reads as INT32_MAX.
    if (negative || magnitude < 1) return 1;
    return static_cast<int32_t>(magnitude);
}

bool readWindowSize(std::string_view text, int32_t& width, int32_t& height) {
    size_t pos = 0;
    int32_t w = 0;
    int32_t h = 0;
    if (!readInt32(text, pos, w)) return false;
    // The x must follow the width directly: "1280x720" reads 1280 and 720, "1280 x720" fails at
    // the blank, and blanks after the x are skipped by readDecimal. Characters after the height
    // are left unread.
    if (pos >= text.size() || text[pos] != 'x') return false;
    ++pos;
    if (!readInt32(text, pos, h)) return false;
    // The outputs are written only once both numbers parse, so on false the caller's values are
    // untouched.
    width = w;
    height = h;
    return true;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    Options& o = line.options;
    const size_t count = args.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string& arg = args[i];
        // Every option with a value takes the next argument whatever it looks like; as the last
        // argument it ends the program at once.
        std::string value;
        // Increments the loop's own i through the reference capture, so the value is consumed and
        // the loop resumes at the argument after it.
        auto takeValue = [&]() -> bool {
            if (i + 1 >= count) {
                line.kind = LaunchKind::Refuse;
                line.errorText = "Missing value for " + arg + "\n";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (arg == "--play") {
            o.play = true;
        } else if (arg == "--online") {
            o.online = true;
        } else if (arg == "--name") {
            // Each false from takeValue has already set Refuse and the message, so returning the
            // line as it stands is enough.
            if (!takeValue()) return line;
            o.name = value;
        } else if (arg == "--class") {
            if (!takeValue()) return line;
            if (value == "dps") {
                o.role = 0;
            } else if (value == "tank") {
                o.role = 1;
            } else if (value == "healer") {
                o.role = 2;
            } else {
                line.kind = LaunchKind::Refuse;
                line.errorText = "--class expects dps, tank or healer\n";
                return line;
            }
        } else if (arg == "--seed") {
            if (!takeValue()) return line;
            // hasSeed tells a given seed apart from none, since 0 is a valid seed; readSeed also
            // returns 0 for text without digits.
            o.hasSeed = true;
            o.seed = readSeed(value);
        } else if (arg == "--level") {
            if (!takeValue()) return line;
            o.level = readCountAtLeastOne(value);
        } else if (arg == "--secret-boss") {
            o.secretBoss = true;
        } else if (arg == "--fullscreen") {
            // The last of --fullscreen and --windowed wins; resolveFullscreen treats a value below
            // zero as neither given.
            line.fullscreenWanted = 1;
        } else if (arg == "--windowed") {
            line.fullscreenWanted = 0;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help returns at once, so arguments after it are never checked; an earlier bad
            // argument has already returned Refuse.
            line.kind = LaunchKind::Help;
            return line;
        } else if (arg == "--api") {
            if (!takeValue()) return line;
            o.api = value;
        } else if (arg == "--token") {
            if (!takeValue()) return line;
            o.token = value;
        } else if (arg == "--connect") {
            if (!takeValue()) return line;
            o.hasConnect = true;
            o.connect = value;
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--god") {
            o.god = true;
        } else if (arg == "--warp") {
            if (!takeValue()) return line;
            o.warp = value;
        } else if (arg == "--fast") {
            if (!takeValue()) return line;
            o.fast = readCountAtLeastOne(value);
        } else if (arg == "--frames") {
            if (!takeValue()) return line;
            // Once given, frames is at least 1, so a positive value marks a counted run for
            // resolveFullscreen and main.
            o.frames = readCountAtLeastOne(value);
        } else if (arg == "--screenshot") {
            if (!takeValue()) return line;
            o.screenshot = value;
        } else if (arg == "--show") {
            if (!takeValue()) return line;
            o.show = value;
        } else if (arg == "--size") {
            if (!takeValue()) return line;
            int32_t w = 0;
            int32_t h = 0;
            // Negative or too-small sizes fail the minimum checks and get the same message as
            // malformed text.
            if (!readWindowSize(value, w, h) || w < kMinRequestedWidth || h < kMinRequestedHeight) {
                line.kind = LaunchKind::Refuse;
                line.errorText = "--size expects WIDTHxHEIGHT, at least 640x360\n";
                return line;
            }
            line.width = w;
            line.height = h;
        } else if (arg == "--dump-audio") {
            if (!takeValue()) return line;
            // The dump ignores every other option, so parsing ends here once the folder is taken.
            line.kind = LaunchKind::DumpAudio;
            line.dumpFolder = value;
            return line;
        } else {
            line.kind = LaunchKind::Refuse;
            // The second newline separates this message from the help text printed after it.
            line.errorText = "Unknown option: " + arg + "\n\n";
            line.helpAfterError = true;
            return line;
        }
    }
    return line;
}

bool resolveFullscreen(const CommandLine& line, bool saved) {
    // A counted run always opens windowed, whatever the flags or the saved setting say.
    if (line.options.frames > 0) return false;
    if (line.fullscreenWanted >= 0) return line.fullscreenWanted == 1;
    return saved;
}

std::string helpText(std::string_view defaultWebsite) {
    std::string out = "vex-mor 0.4.0\n\nUsage: vexmor [options]";
    for (const HelpLine& l : kPlayerOptions) appendHelpLine(out, l.option, l.description);
    out += "\n\nDevelopment:";
    // This line ends mid-sentence; the first development entry, whose option is empty, carries it
    // on.
    const std::string apiLine =
        "the website to sign in with (default " + std::string(defaultWebsite) + "), which names the";
    appendHelpLine(out, "--api URL", apiLine);
    for (const HelpLine& l : kDevelopmentOptions) appendHelpLine(out, l.option, l.description);
    return out;
}
