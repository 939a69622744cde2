// Feeds arbitrary text to both base64 alphabets. Whatever is accepted must be exactly the
// canonical encoding of what came out (the standard form with or without its trailing '=').
#include "session/base64.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "base64_fuzz: %s\n", what);
        std::abort();
    }
}

std::string encodeUnpadded(const std::vector<uint8_t>& data, bool urlSafe) {
    const char* alphabet = urlSafe ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                                   : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (uint8_t b : data) {
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += alphabet[(bits >> count) & 63];
        }
        bits &= (1u << count) - 1u;
    }
    if (count > 0) out += alphabet[(bits << (6 - count)) & 63];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool urlSafe : {false, true}) {
        std::vector<uint8_t> out = {0xEE};
        if (!vxm::decodeBase64(text, urlSafe, out)) continue;
        std::string body = text;
        if (!urlSafe) {
            while (!body.empty() && body.back() == '=') body.pop_back();
        }
        check(out.size() == body.size() * 3 / 4, "wrong decoded length");
        check(encodeUnpadded(out, urlSafe) == body, "accepted a non-canonical encoding");
    }
    std::vector<uint8_t> viaUrl;
    std::vector<uint8_t> viaFlag;
    check(vxm::decodeBase64Url(text, viaUrl) == vxm::decodeBase64(text, true, viaFlag) && viaUrl == viaFlag,
          "decodeBase64Url differs from the URL-safe mode");
    return 0;
}
