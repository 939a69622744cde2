#pragma once
// Server addresses as people type them: "host" or "host:port".
#include <cstdint>
#include <string>

namespace vxm {

constexpr uint16_t kDefaultGamePort = 27960;

// host = the text before the first ':' (the whole text without one), port = 27960 unless a port
// follows the colon. The port must be 1 to 5 ASCII digits with a value from 1 to 65535. False for
// an empty text, an empty host or a bad port; on a bad port, port stays 27960. No blanks are
// trimmed, and a second colon makes the port invalid (bracketed IPv6 is not supported).
bool parseAddress(const std::string& text, std::string& host, uint16_t& port);

}  // namespace vxm
