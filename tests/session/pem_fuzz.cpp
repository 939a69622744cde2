// Feeds arbitrary text to the Ed25519 PEM key reader. An accepted text yields a key that reads
// back from its own canonical PEM block; a refused one leaves the output untouched.
#include "session/base64.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "pem_fuzz: %s\n", what);
        std::abort();
    }
}

std::string encodeStd(const uint8_t* data, size_t size) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3) {
        const size_t n = std::min<size_t>(3, size - i);
        uint32_t v = uint32_t{data[i]} << 16;
        if (n > 1) v |= uint32_t{data[i + 1]} << 8;
        if (n > 2) v |= data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Most inputs lack the markers; give the fuzzer a head start on half of them.
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1)) {
        text = "-----BEGIN PUBLIC KEY-----\nMCowBQYDK2VwAyEA" + text.substr(1) + "\n-----END PUBLIC KEY-----\n";
    }

    std::array<uint8_t, 32> key;
    key.fill(0x5A);
    if (!vxm::readEd25519PublicKeyPem(text, key)) {
        for (uint8_t b : key) check(b == 0x5A, "output written on failure");
        return 0;
    }
    uint8_t der[44] = {0x30, 0x2A, 0x30, 0x05, 0x06, 0x03, 0x2B, 0x65, 0x70, 0x03, 0x21, 0x00};
    std::memcpy(der + 12, key.data(), 32);
    const std::string canonical = "-----BEGIN PUBLIC KEY-----\n" + encodeStd(der, sizeof der) + "\n-----END PUBLIC KEY-----\n";
    std::array<uint8_t, 32> again{};
    check(vxm::readEd25519PublicKeyPem(canonical, again) && again == key, "key does not read back");
    return 0;
}
