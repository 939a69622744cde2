/*
 * Filters text to printable ASCII. Names are capped first and then trimmed, with a fallback when
 * nothing is left. Other texts have white space runs collapsed before the length cap.
 */
#include "session/text.h"

namespace vxm {

std::string sanitizePlayerName(const std::string& text) {
    std::string name;
    for (const char ch : text) {
        if (name.size() == kMaxPlayerNameBytes) break;
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 126) name += ch;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    size_t lead = 0;
    while (lead < name.size() && name[lead] == ' ') ++lead;
    name.erase(0, lead);
    if (name.empty()) return "Player";
    return name;
}

std::string sanitizeText(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
            // A white space byte adds a space only after a non-space, so runs collapse and leading
            // white space disappears.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else if (c > 32 && c <= 126) {
            out += ch;
        }
    }
    // A cut at 120 bytes may end on a space, which the loop below removes.
    if (out.size() > kMaxSanitizedTextBytes) out.resize(kMaxSanitizedTextBytes);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace vxm
