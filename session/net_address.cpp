/*
 * Splits a typed server address into host and port, checking the port by hand digit by digit.
 */
#include "session/net_address.h"

namespace vxm {

bool parseAddress(const std::string& text, std::string& host, uint16_t& port) {
    host = text;
    port = kDefaultGamePort;
    if (text.empty()) return false;
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return true;
    host = text.substr(0, colon);
    if (host.empty()) return false;
    const size_t digits = text.size() - colon - 1;
    if (digits < 1 || digits > 5) return false;
    uint32_t value = 0;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        // At most five digits keep value below 100000, so it cannot overflow; "h:080" gives 80,
        // while "h:0" and "h:70000" fail.
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace vxm
