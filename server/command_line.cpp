/*
 * Turns the program's arguments and two environment values into a CommandLine, and decides whether
 * the program starts or ends at once. configure takes the key and socket paths from the
 * environment first, so the options that follow can replace them. It then walks the arguments left
 * to right, checking each numeric option against its range through parseInt32. The first bad or
 * unknown option ends it with exit code 2, while --help and --version end it with 0. Only after
 * every option has been read is a named key file opened, and the socket is checked against it.
 */
#include "server/command_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "server/small_file.h"
#include "session/base64.h"

namespace vxm {

// Printed for --help, and also after the error line for an unknown option.
const char* const kServerHelpText =
    "vex-mor dedicated server\n"
    "\n"
    "Usage: vexmor-server [options]\n"
    "  --port N          UDP port to listen on (default 27960)\n"
    "  --bind ADDR       local address to bind (default: all interfaces)\n"
    "  --max-players N   player limit, 1-64 (default 16)\n"
    "  --bots N          add N companion bots that follow the players (0-15);\n"
    "                    they fill the tank and healer roles nobody has taken\n"
    "  --seed N          world seed (default: random)\n"
    "  --level N         starting level (default 1)\n"
    "  --secret-boss     always generate the secret boss room\n"
    "  --auth-key FILE   take only players signed in to an account: FILE is the\n"
    "                    website's Ed25519 public key (PEM), whose tickets they join\n"
    "                    with. Without it anyone can join, under any name.\n"
    "  --account-socket PATH\n"
    "                    with --auth-key: the website's Unix socket where accounts keep\n"
    "                    their bag, coins and consumables between visits. Players join\n"
    "                    once theirs is loaded, and the terminal charges online prices.\n"
    "  --version         print the version and protocol, then exit\n"
    "  --help            show this text\n"
    "\n"
    "Environment:\n"
    "  VEXMOR_AUTH_KEY     the same as --auth-key, which wins over it\n"
    "  VEXMOR_ACCOUNT_SOCKET  the same as --account-socket, which wins over it\n"
    "  VEXMOR_NOTICE_FILE  a file whose message every player sees, read every second:\n"
    "                      the unix time the server will stop (0: not planned) on the\n"
    "                      first line, the message on the second; missing or empty: none\n"
    "\n"
    "SIGTERM and SIGINT disconnect everyone with a reason, then stop.";

// Leading white space is skipped, then an optional sign, and every remaining character must be a
// digit, so trailing spaces fail. For example, " -12" gives -12, and "99999999999" gives
// 2147483647.
bool parseInt32(const std::string& text, int32_t& out) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // An empty text, or a sign with nothing after it, is rejected here.
    if (i == text.size()) return false;
    // Saturates well before int64 could overflow, then clamps to the 32-bit range.
    constexpr int64_t kCap = int64_t{1} << 40;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = std::min(kCap, value * 10 + (text[i] - '0'));
    }
    if (negative) value = -value;
    // A saturated value lands on a bound: "-99999999999999" becomes -2^40 here, then -2147483648
    // after clamping.
    value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    out = static_cast<int32_t>(value);
    return true;
}

namespace {

// Any exitCode from 0 up tells the caller to stop after writing out and err.
Configured ending(int code, std::string out, std::string err) {
    Configured c;
    c.exitCode = code;
    c.out = std::move(out);
    c.err = std::move(err);
    return c;
}

}  // namespace

Configured configure(const std::vector<std::string>& args, const char* envKey, const char* envSocket, CommandLine& line) {
    line.keyPath = envKey != nullptr ? envKey : "";
    line.socketPath = envSocket != nullptr ? envSocket : "";

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // The option's value as a number in [low, high]; false sends the program away with 2.
        auto number = [&](int32_t low, int32_t high, int32_t& out) {
            int32_t v = 0;
            if (!hasValue || !parseInt32(args[i + 1], v) || v < low || v > high) return false;
            out = v;
            ++i;
            return true;
        };
        // A path option: absent or empty is missing, never a silent "no key".
        auto path = [&](std::string& out) {
            if (!hasValue || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        // Built for every argument, since each branch that fails returns with it.
        const std::string invalid = "Invalid or missing value for " + arg + "\n";
        int32_t v = 0;
        if (arg == "--port") {
            if (!number(1, 65535, v)) return ending(2, "", invalid);
            line.options.port = static_cast<uint16_t>(v);
        } else if (arg == "--bind") {
            // Unlike the numeric options, --bind takes whatever argument follows, even an empty
            // one, with no check here.
            if (!hasValue) return ending(2, "", "Missing value for --bind\n");
            line.options.bindAddress = args[++i];
        } else if (arg == "--max-players") {
            if (!number(1, 64, line.options.maxPlayers)) return ending(2, "", invalid);
        } else if (arg == "--bots") {
            if (!number(0, 15, line.options.bots)) return ending(2, "", invalid);
        } else if (arg == "--seed") {
            // Negative seeds are refused, so the cast to uint32_t keeps the value unchanged.
            if (!number(0, std::numeric_limits<int32_t>::max(), v)) return ending(2, "", invalid);
            line.options.world.runSeed = static_cast<uint32_t>(v);
        } else if (arg == "--level") {
            if (!number(1, 999, line.options.world.startLevel)) return ending(2, "", invalid);
        } else if (arg == "--secret-boss") {
            line.options.world.options.alwaysSecret = 1;
        } else if (arg == "--auth-key") {
            if (!path(line.keyPath)) return ending(2, "", "Missing value for --auth-key\n");
        } else if (arg == "--account-socket") {
            if (!path(line.socketPath)) return ending(2, "", "Missing value for --account-socket\n");
            // Records where the socket came from: the check after the loop treats a command-line
            // socket and an environment socket differently.
            line.socketFromCommandLine = true;
        } else if (arg == "--version") {
            // Returns at once, so any options after --version are never parsed.
            return ending(0, "vexmor-server " + std::string(kGameVersion) + " (protocol " +
                                 std::to_string(kProtocolVersion) + ")\n",
                          "");
        } else if (arg == "--help" || arg == "-h") {
            return ending(0, std::string(kServerHelpText) + "\n", "");
        } else {
            // The help text goes to standard output, and the error to standard error, which the
            // program writes first.
            return ending(2, std::string(kServerHelpText) + "\n", "Unknown option: " + arg + "\n\n");
        }
    }

    // The key file is read only after the loop, so --help or a bad option anywhere ends the
    // program before any file is opened.
    if (!line.keyPath.empty()) {
        std::array<uint8_t, 32> key{};
        if (!readEd25519PublicKeyPem(readSmallFile(line.keyPath), key)) {
            // Exit code 1 here, unlike code 2 for a usage error.
            return ending(1, "", "Cannot read an Ed25519 public key (PEM) from " + line.keyPath + "\n");
        }
        line.options.ticketKey = key;
        line.options.ticketsRequired = true;
    }
    // Without a ticket key, a socket from the command line is an error, but one taken only from
    // the environment is dropped silently.
    if (!line.socketPath.empty() && !line.options.ticketsRequired) {
        if (line.socketFromCommandLine) {
            return ending(2, "", "--account-socket needs --auth-key: accounts are known by their tickets\n");
        }
        line.socketPath.clear();
    }
    // The default exitCode of -1 means the program goes on to start.
    return {};
}

}  // namespace vxm
