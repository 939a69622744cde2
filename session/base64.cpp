#include "session/base64.h"

#include <cstring>

namespace vxm {

namespace {

// Value of a character in the chosen alphabet, or -1.
int base64Value(char c, bool urlSafe) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == (urlSafe ? '-' : '+')) return 62;
    if (c == (urlSafe ? '_' : '/')) return 63;
    return -1;
}

// RFC 8410 SubjectPublicKeyInfo prefix: SEQUENCE { SEQUENCE { OID 1.3.101.112 }, BIT STRING (33) }.
constexpr uint8_t kEd25519SpkiPrefix[12] = {0x30, 0x2A, 0x30, 0x05, 0x06, 0x03, 0x2B, 0x65, 0x70, 0x03, 0x21, 0x00};
constexpr size_t kEd25519SpkiSize = 44;

constexpr char kPemBegin[] = "-----BEGIN PUBLIC KEY-----";
constexpr char kPemEnd[] = "-----END PUBLIC KEY-----";

}  // namespace

bool decodeBase64(const std::string& text, bool urlSafe, std::vector<uint8_t>& out) {
    out.clear();
    size_t length = text.size();
    if (!urlSafe) {
        while (length > 0 && text[length - 1] == '=') --length;
    }
    if (length % 4 == 1) return false;
    out.reserve(length / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < length; ++i) {
        const int value = base64Value(text[i], urlSafe);
        if (value < 0) return false;
        // Only the low `count` + 6 bits matter; the mask keeps the accumulator from growing.
        bits = ((bits << 6) | static_cast<uint32_t>(value)) & 0xFFFFu;
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>((bits >> count) & 0xFF));
        }
    }
    return (bits & ((1u << count) - 1u)) == 0;
}

bool decodeBase64Url(const std::string& text, std::vector<uint8_t>& out) {
    return decodeBase64(text, true, out);
}

bool readEd25519PublicKeyPem(const std::string& text, std::array<uint8_t, 32>& out) {
    const size_t begin = text.find(kPemBegin);
    const size_t end = text.find(kPemEnd);
    if (begin == std::string::npos || end == std::string::npos) return false;
    const size_t bodyStart = begin + sizeof kPemBegin - 1;
    // The end line must start after the begin line has finished: an end line first is refused,
    // and so is one sharing the begin line's closing dashes ("...KEY-----END PUBLIC KEY-----").
    if (end < bodyStart) return false;

    std::string body;
    body.reserve(end - bodyStart);
    for (size_t i = bodyStart; i < end; ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') body += c;
    }

    std::vector<uint8_t> der;
    if (!decodeBase64(body, false, der)) return false;
    if (der.size() != kEd25519SpkiSize) return false;
    if (std::memcmp(der.data(), kEd25519SpkiPrefix, sizeof kEd25519SpkiPrefix) != 0) return false;
    std::memcpy(out.data(), der.data() + sizeof kEd25519SpkiPrefix, out.size());
    return true;
}

}  // namespace vxm
