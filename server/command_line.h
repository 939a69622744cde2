#pragma once
// The program's configuration: its command line, the two environment variables that stand for
// options, and the ticket key file they name.
#include <string>
#include <vector>

#include "server/server.h"

namespace vxm {

struct CommandLine {
    ServerOptions options;     // the caller sets the drawn run seed before parsing
    std::string keyPath;       // --auth-key, else VEXMOR_AUTH_KEY
    std::string socketPath;    // --account-socket, else VEXMOR_ACCOUNT_SOCKET
    bool socketFromCommandLine = false;
};

// What configuring decided: go on and start (exitCode -1), or end with exitCode after writing out
// and err to standard output and standard error.
struct Configured {
    int exitCode = -1;
    std::string out;
    std::string err;
};

extern const char* const kServerHelpText;  // printed with puts, so a line feed follows

// Reads the environment values (nullptr: unset), then the arguments after the program name left
// to right, then the key file. Fills `line` as far as it got.
Configured configure(const std::vector<std::string>& args, const char* envKey, const char* envSocket, CommandLine& line);

// A base-10 32-bit value as the options take it: leading white space and a sign allowed, every
// other character a digit, at least one digit; values past the 32-bit range saturate.
bool parseInt32(const std::string& text, int32_t& out);

}  // namespace vxm
