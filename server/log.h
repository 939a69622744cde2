#pragma once
// The server's one log: every line goes through a LogSink, which the program points at standard
// output with a time stamp. Tests hold a sink of their own.
#include <functional>
#include <string>

namespace vxm {

using LogSink = std::function<void(const std::string& line)>;

// "[HH:MM:SS] line\n" in local time on standard output, flushed at once so a pipe sees every line
// as it happens.
void printLogLine(const std::string& line);

}  // namespace vxm
