// The program's command line, environment and start-up, run as an operator runs it.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "server/command_line.h"
#include "server/program.h"
#include "session/run_seed.h"
#include "server_process.h"

using server_test::Finished;
using server_test::runToEnd;
using server_test::ServerProcess;

namespace {

// isHelp checks only where the help text starts and where it ends, so the option lines in between
// can change without changing these two strings.
const std::string kHelpStart = "vex-mor dedicated server\n\nUsage: vexmor-server [options]\n  --port N ";
const std::string kHelpEnd = "\n\nSIGTERM and SIGINT disconnect everyone with a reason, then stop.\n";
// Written to good.pem, this is the key file the tests below expect a server to start with.
const char* const kPublicKeyPem =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEAnFVAW48XDoNbPBKKVjCgC59Q1V2Qx4lwQ0WV8ni/fv0=\n"
    "-----END PUBLIC KEY-----\n";

// Requiring out to be longer than kHelpEnd keeps the second compare's position within the string;
// an empty output already fails the first compare, and an output that is only the ending fails the
// size check.
bool isHelp(const std::string& out) {
    return out.compare(0, kHelpStart.size(), kHelpStart) == 0 && out.size() > kHelpEnd.size() &&
           out.compare(out.size() - kHelpEnd.size(), kHelpEnd.size(), kHelpEnd) == 0;
}

// A file in a fresh temporary folder, removed with the folder's other files at the end.
class TempFiles {
public:
    // mkdtemp rewrites the XXXXXX in the array itself and creates the folder, which is why the
    // pattern is a writable char array and not a string literal.
    TempFiles() {
        char pattern[] = "/tmp/vexmor-server-test-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    // Only files recorded by write are removed before rmdir, and rmdir refuses a folder that still
    // holds anything.
    ~TempFiles() {
        for (const std::string& f : files_) std::remove(f.c_str());
        rmdir(dir_.c_str());
    }
    // The temporary ofstream is flushed and closed at the end of its statement, so the file is
    // complete before its path is returned. Writing the same name twice records the path twice,
    // and the second remove simply fails.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        files_.push_back(path);
        return path;
    }

private:
    std::string dir_;
    std::vector<std::string> files_;
};

}  // namespace

// Every option's range and every way a command line ends the program before it starts. Accepted
// values are shown by a --help after them: the option was read and checked, then help ends it.
TEST(CommandLine, OptionsRangesAndEndings) {
    // Out picks the check on standard output: empty, the help text, or the exact version line.
    enum Out { kNothing, kHelp, kVersion };
    struct Case {
        std::vector<std::string> args;
        int code;
        Out out;
        std::string err;
    };
    // Every refused --port value gives this same message on standard error.
    const std::string invalidPort = "Invalid or missing value for --port\n";
    // Values are checked as each option is read, so order decides the ending. For example, "--port
    // 0 --help" exits 2 on the port, while "--help --port 0" exits 0 with help. In the same way,
    // --version ends the program before --bogus is seen. An unknown word exits 2 and still prints
    // help. " +1" is accepted for the port, but a trailing space is not.
    const Case cases[] = {
        {{"--port", "0"}, 2, kNothing, invalidPort},
        {{"--port", "65536"}, 2, kNothing, invalidPort},
        {{"--port", "27a"}, 2, kNothing, invalidPort},
        {{"--port", ""}, 2, kNothing, invalidPort},
        {{"--port", "27960 "}, 2, kNothing, invalidPort},
        {{"--port"}, 2, kNothing, invalidPort},
        {{"--port", "5000000000"}, 2, kNothing, invalidPort},
        {{"--port", "65535", "--help"}, 0, kHelp, ""},
        {{"--port", " +1", "--help"}, 0, kHelp, ""},
        {{"--max-players", "64", "--help"}, 0, kHelp, ""},
        {{"--max-players", "65"}, 2, kNothing, "Invalid or missing value for --max-players\n"},
        {{"--max-players", "0"}, 2, kNothing, "Invalid or missing value for --max-players\n"},
        {{"--max-players", "5000000000"}, 2, kNothing, "Invalid or missing value for --max-players\n"},
        {{"--bots", "15", "--help"}, 0, kHelp, ""},
        {{"--bots", "0", "--help"}, 0, kHelp, ""},
        {{"--bots", "16"}, 2, kNothing, "Invalid or missing value for --bots\n"},
        {{"--bots", "-1"}, 2, kNothing, "Invalid or missing value for --bots\n"},
        {{"--bots", "5000000000"}, 2, kNothing, "Invalid or missing value for --bots\n"},
        // Values past the 32-bit range saturate, and the largest seed is accepted.
        {{"--seed", "5000000000", "--help"}, 0, kHelp, ""},
        {{"--seed", "0", "--help"}, 0, kHelp, ""},
        {{"--seed", "-1"}, 2, kNothing, "Invalid or missing value for --seed\n"},
        {{"--level", "999", "--help"}, 0, kHelp, ""},
        {{"--level", "1000"}, 2, kNothing, "Invalid or missing value for --level\n"},
        {{"--level", "0"}, 2, kNothing, "Invalid or missing value for --level\n"},
        {{"--level", "5000000000"}, 2, kNothing, "Invalid or missing value for --level\n"},
        {{"--secret-boss", "--help"}, 0, kHelp, ""},
        {{"--bind"}, 2, kNothing, "Missing value for --bind\n"},
        {{"--bind", "127.0.0.1", "--help"}, 0, kHelp, ""},
        {{"--auth-key"}, 2, kNothing, "Missing value for --auth-key\n"},
        // An empty path is a missing one, never a server without a key.
        {{"--auth-key", ""}, 2, kNothing, "Missing value for --auth-key\n"},
        {{"--account-socket"}, 2, kNothing, "Missing value for --account-socket\n"},
        {{"--account-socket", ""}, 2, kNothing, "Missing value for --account-socket\n"},
        {{"--account-socket", "/run/accounts.sock"}, 2, kNothing,
         "--account-socket needs --auth-key: accounts are known by their tickets\n"},
        {{"--version"}, 0, kVersion, ""},
        {{"--version", "--bogus"}, 0, kVersion, ""},
        {{"--help"}, 0, kHelp, ""},
        {{"-h"}, 0, kHelp, ""},
        {{"--help", "--port", "0"}, 0, kHelp, ""},
        {{"--port", "0", "--help"}, 2, kNothing, invalidPort},
        {{"--frobnicate"}, 2, kHelp, "Unknown option: --frobnicate\n\n"},
        {{"--port", "2000", "port"}, 2, kHelp, "Unknown option: port\n\n"},
    };
    // The bracketed list names the failing case and makes empty values and trailing spaces
    // visible, for example "[--port] [27960 ] ".
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        const Finished f = runToEnd(c.args);
        // An ASSERT rather than an EXPECT, because the value is dereferenced on the next line.
        ASSERT_TRUE(f.code.has_value()) << shown;
        EXPECT_EQ(*f.code, c.code) << shown;
        EXPECT_EQ(f.err, c.err) << shown;
        switch (c.out) {
        case kNothing: EXPECT_EQ(f.out, "") << shown; break;
        case kHelp: EXPECT_TRUE(isHelp(f.out)) << shown << f.out; break;
        case kVersion: EXPECT_EQ(f.out, "vexmor-server 0.4.0 (protocol 20)\n") << shown; break;
        }
    }
}

TEST(CommandLine, TicketKeyFileAndEnvironment) {
    TempFiles files;
    const std::string good = files.write("good.pem", kPublicKeyPem);
    const std::string bad = files.write("bad.pem", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
    const std::string missing = "/nonexistent/vexmor/key.pem";

    // A key path taken from VEXMOR_AUTH_KEY is read like the option's. A key that cannot be read
    // is a start failure, exit 1, where a bad command line exits 2.
    Finished f = runToEnd({}, {"VEXMOR_AUTH_KEY=" + missing});
    EXPECT_EQ(f.code, 1);
    EXPECT_EQ(f.err, "Cannot read an Ed25519 public key (PEM) from " + missing + "\n");

    f = runToEnd({"--auth-key", bad});
    EXPECT_EQ(f.code, 1);
    EXPECT_EQ(f.err, "Cannot read an Ed25519 public key (PEM) from " + bad + "\n");

    // A directory is not a key file either.
    f = runToEnd({"--auth-key", "/tmp"});
    EXPECT_EQ(f.code, 1);

    // A socket path a Unix socket cannot hold is refused before anything starts.
    const std::string longPath = "/tmp/" + std::string(103, 's');
    f = runToEnd({"--auth-key", good, "--account-socket", longPath});
    EXPECT_EQ(f.code, 2);
    EXPECT_EQ(f.err, "The account socket path is longer than a Unix socket allows (107 bytes): " + longPath + "\n");
    // The length check applies equally to a path from VEXMOR_ACCOUNT_SOCKET.
    f = runToEnd({"--auth-key", good}, {"VEXMOR_ACCOUNT_SOCKET=" + longPath});
    EXPECT_EQ(f.code, 2);

    // The option wins over a bad variable.
    const uint16_t port = server_test::freeUdpPort();
    ServerProcess p({"--port", std::to_string(port), "--bind", "127.0.0.1", "--auth-key", good},
                    {"VEXMOR_AUTH_KEY=" + missing});
    // The run waits for this start-up line before looking for the key line. That line is preceded
    // by the timestamp's "] ".
    ASSERT_TRUE(p.waitForOutput("Nothing is kept between visits: no --account-socket\n")) << p.out() << p.err();
    EXPECT_NE(p.out().find("] Players join with their accounts (key " + good + ")\n"), std::string::npos);
    // SIGTERM, like SIGINT below, ends the server with exit 0.
    p.signal(SIGTERM);
    EXPECT_EQ(p.waitExit(), 0);

    // With a socket too (the service need not be up yet: it is first asked when a player joins).
    const uint16_t port2 = server_test::freeUdpPort();
    ServerProcess q({"--port", std::to_string(port2), "--bind", "127.0.0.1", "--auth-key", good},
                    {"VEXMOR_ACCOUNT_SOCKET=/run/vexmor-nothing.sock"});
    ASSERT_TRUE(q.waitForOutput(
        "Accounts keep their bags, coins and consumables on the website (/run/vexmor-nothing.sock)\n"))
        << q.out() << q.err();
    q.signal(SIGTERM);
    EXPECT_EQ(q.waitExit(), 0);
    // This is checked after the exit, when all of the output has been collected.
    EXPECT_EQ(q.out().find("Nothing is kept"), std::string::npos);
}

TEST(CommandLine, AccountSocketFromTheEnvironmentWithoutAKeyIsIgnored) {
    const uint16_t port = server_test::freeUdpPort();
    // Given as an option without --auth-key, the socket path ends the program with exit 2. From
    // the environment it is passed over, with no warning on standard error.
    ServerProcess p({"--port", std::to_string(port), "--bind", "127.0.0.1"}, {"VEXMOR_ACCOUNT_SOCKET=/run/nothing.sock"});
    ASSERT_TRUE(p.waitForOutput("Anyone can join, under any name: no --auth-key\n")) << p.out() << p.err();
    p.signal(SIGINT);
    EXPECT_EQ(p.waitExit(), 0);
    EXPECT_EQ(p.out().find("Nothing is kept"), std::string::npos);
    EXPECT_EQ(p.out().find("account"), std::string::npos);
    EXPECT_EQ(p.err(), "");
}

TEST(CommandLine, StartUpLogShowsTheWorldAsConfigured) {
    const uint16_t port = server_test::freeUdpPort();
    // The seed saturates to the largest 32-bit value; level 999 starts the run at level 10.
    ServerProcess p({"--port", std::to_string(port), "--bind", "127.0.0.1", "--seed", "5000000000", "--level", "999",
                     "--bots", "3"});
    // The seed 5000000000 is shown as 2147483647, and level 999 as level 10, so the log shows the
    // values the run uses, not the values typed.
    const std::string listening =
        "Listening on UDP port " + std::to_string(port) + ", level 10, seed 2147483647, 3 bots\n";
    ASSERT_TRUE(p.waitForOutput(listening)) << p.out() << p.err();
    // Every line is "[HH:MM:SS] text".
    const std::string out = p.out();
    const size_t first = out.find('\n');
    ASSERT_NE(first, std::string::npos);
    const std::string line = out.substr(0, first);
    // "[HH:MM:SS] " takes 11 characters: '[' at index 0, ':' at 3 and 6, and "] " at 9 and 10. The
    // digits themselves are not checked.
    ASSERT_GE(line.size(), 11u);
    EXPECT_EQ(line[0], '[');
    EXPECT_EQ(line[3], ':');
    EXPECT_EQ(line[6], ':');
    EXPECT_EQ(line.substr(9, 2), "] ");
    p.signal(SIGTERM);
    EXPECT_EQ(p.waitExit(), 0);
    EXPECT_NE(p.out().find("] Shutting down\n"), std::string::npos);
}

// The log shows the run seed; given back with --seed it must start the same run, so the random
// default stays within what --seed takes.
TEST(CommandLine, EveryDrawnSeedCanBeGivenBack) {
    // Each of 64 drawn seeds must be taken back by configure unchanged. An exitCode of -1 is what
    // this test counts as configured to run, not ended.
    for (int i = 0; i < 64; ++i) {
        const uint32_t seed = vxm::drawRunSeed();
        vxm::CommandLine line;
        const vxm::Configured c = vxm::configure({"--seed", std::to_string(seed)}, nullptr, nullptr, line);
        ASSERT_EQ(c.exitCode, -1) << seed << c.err;
        ASSERT_EQ(line.options.world.runSeed, seed);
    }
}

TEST(CommandLine, APortInUseEndsTheStartWithOne) {
    // Binding to port 0 lets the system choose a free port, and getsockname reads back which one
    // it chose. The socket stays bound while the server tries the same port and is closed only
    // afterwards.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    const std::string port = std::to_string(ntohs(a.sin_port));
    const Finished f = runToEnd({"--port", port});
    ::close(fd);
    // A port already in use is a start failure, exit 1, not a command-line error.
    EXPECT_EQ(f.code, 1);
    EXPECT_EQ(f.err, "Failed to start server: Cannot listen on UDP port " + port + " (already in use?)\n");
}
