#include "session/base64.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using vxm::decodeBase64;
using vxm::decodeBase64Url;
using vxm::readEd25519PublicKeyPem;

namespace {

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reference encoder (RFC 4648), used to show that every canonical encoding reads back.
std::string encode(const std::vector<uint8_t>& data, bool urlSafe, bool pad) {
    const char* alphabet = urlSafe ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                                   : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(n >> s) & 63];
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        uint32_t n = uint32_t{data[i]} << 16;
        if (rest == 2) n |= uint32_t{data[i + 1]} << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        if (rest == 2) out += alphabet[(n >> 6) & 63];
        if (pad) out += rest == 1 ? "==" : "=";
    }
    return out;
}

// A real Ed25519 public key made with `openssl genpkey -algorithm ed25519`.
const char kEd25519Pem[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynM7A=\n"
    "-----END PUBLIC KEY-----\n";
const std::array<uint8_t, 32> kEd25519Key = {0x5b, 0x04, 0x23, 0x11, 0x0f, 0x3a, 0x2c, 0x1e, 0xeb, 0x76, 0x84,
                                             0x3e, 0x90, 0x78, 0xb9, 0x24, 0xbc, 0x16, 0xa9, 0x81, 0x5e, 0x46,
                                             0xa4, 0xee, 0x8e, 0x4e, 0x3c, 0xd1, 0x0c, 0xa7, 0x33, 0xb0};
// Same length of DER (44 bytes), another algorithm: only the prefix tells them apart.
const char kX25519Pem[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VuAyEAzlYKU1xyLcyf1xjsrf8H6imD2oj5mWueIkEuIK16sAo=\n"
    "-----END PUBLIC KEY-----\n";
const char kP256Pem[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAETf3dWcd2UnsyNYO1vXqVdfLXNBaK\n"
    "yg+5tDA36UtAVGL8mr1ZqQ2Jy+CanL7cPeMGsv8t7MNit6iTym43OX8MbQ==\n"
    "-----END PUBLIC KEY-----\n";
const char kEd448Pem[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MEMwBQYDK2VxAzoAQbv7oF9cCGe2nlYaamndfwrDw1WtSmdgK+f5ZNNxSSesuLyg\n"
    "09Hpe09f8Bimx0e4yLKjbQspPreA\n"
    "-----END PUBLIC KEY-----\n";

std::string pem(const std::string& body) {
    return "-----BEGIN PUBLIC KEY-----\n" + body + "\n-----END PUBLIC KEY-----\n";
}

}  // namespace

TEST(Base64, AlphabetsPaddingAndCanonicalEndings) {
    struct Case {
        const char* text;
        bool urlSafe;
        bool ok;
        std::string decoded;
    };
    const Case cases[] = {
        {"", false, true, ""},
        {"", true, true, ""},
        {"QQ==", false, true, "A"},
        {"QQ", false, true, "A"},
        {"QQ=", false, true, "A"},
        {"QQ=====", false, true, "A"},  // any number of trailing '=' is stripped
        {"====", false, true, ""},
        {"QUI=", false, true, "AB"},
        {"QUJD", false, true, "ABC"},
        {"QUJDRA", false, true, "ABCD"},
        {"+/8=", false, true, "\xFB\xFF"},
        {"-_8", true, true, "\xFB\xFF"},
        {"QQ", true, true, "A"},
        {"Q", false, false, ""},
        {"Q===", false, false, ""},  // one character left after stripping
        {"QUJDR", false, false, ""},
        {"QR==", false, false, ""},  // leftover bits set: not the canonical form of one byte
        {"QR", true, false, ""},
        {"QUK=", false, false, ""},
        {"QQ==", true, false, ""},  // the URL-safe form takes no padding
        {"-_8=", true, false, ""},
        {"+/8", true, false, ""},  // the other alphabet's symbols
        {"-_8", false, false, ""},
        {"Q=Q=", false, false, ""},  // '=' inside the text
        {"QU I=", false, false, ""},
        {"QUI=\n", false, false, ""},
        {"QU\xC3\x89", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.urlSafe ? " (url)" : " (std)"));
        std::vector<uint8_t> out = {1, 2, 3};
        ASSERT_EQ(decodeBase64(c.text, c.urlSafe, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, bytes(c.decoded));
        }
    }
    std::vector<uint8_t> out;
    EXPECT_TRUE(decodeBase64Url("-_8", out));
    EXPECT_EQ(out, bytes("\xFB\xFF"));
    EXPECT_FALSE(decodeBase64Url("+/8", out));
}

TEST(Base64, EveryCanonicalEncodingReadsBack) {
    std::vector<uint8_t> data;
    uint32_t x = 12345;
    for (size_t length = 0; length < 70; ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> out;
        ASSERT_TRUE(decodeBase64(encode(data, false, true), false, out));
        EXPECT_EQ(out, data);
        ASSERT_TRUE(decodeBase64(encode(data, false, false), false, out));
        EXPECT_EQ(out, data);
        ASSERT_TRUE(decodeBase64Url(encode(data, true, false), out));
        EXPECT_EQ(out, data);
        if (length % 3 != 0) {
            EXPECT_FALSE(decodeBase64Url(encode(data, true, true), out));
        }
        x = x * 1103515245u + 12345u;
        data.push_back(static_cast<uint8_t>(x >> 16));
    }
}

TEST(Ed25519Pem, ReadsRealKeyInAnyLayout) {
    const std::string body = "MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynM7A=";
    const std::string layouts[] = {
        kEd25519Pem,
        "-----BEGIN PUBLIC KEY-----" + body + "-----END PUBLIC KEY-----",
        pem(body.substr(0, 20) + "\r\n" + body.substr(20, 20) + "\r\n \t" + body.substr(40)),
        pem("MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynM7A"),  // padding is optional
        "comment before\n" + std::string(kEd25519Pem) + "trailing text\n" + kX25519Pem,
    };
    for (const std::string& text : layouts) {
        SCOPED_TRACE(text);
        std::array<uint8_t, 32> key{};
        ASSERT_TRUE(readEd25519PublicKeyPem(text, key));
        EXPECT_EQ(key, kEd25519Key);
    }
}

TEST(Ed25519Pem, RejectsOtherKeysBadBodiesAndMarkers) {
    const std::string body = "MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynM7A=";
    const std::string cases[] = {
        "",
        body,
        kX25519Pem,
        kP256Pem,
        kEd448Pem,
        pem("MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynM7AA"),  // 45 bytes of DER
        pem("MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynMw=="),  // 43 bytes
        pem("MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynM7B="),  // non-canonical end
        pem("MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ-kHi5JLwWqYFeRqTujk480QynM7A="),  // URL-safe symbol
        pem(""),
        "-----END PUBLIC KEY-----\n" + body + "\n-----BEGIN PUBLIC KEY-----\n",
        "-----BEGIN PUBLIC KEY-----END PUBLIC KEY-----",  // markers sharing their dashes
        "-----BEGIN PUBLIC KEY-----\n" + body + "\n",
        body + "\n-----END PUBLIC KEY-----\n",
        "-----BEGIN PRIVATE KEY-----\n" + body + "\n-----END PRIVATE KEY-----\n",
        "-----BEGIN PUBLIC KEY----\n" + body + "\n-----END PUBLIC KEY-----\n",
        // Only the first block counts.
        std::string(kX25519Pem) + kEd25519Pem,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::array<uint8_t, 32> key;
        key.fill(0xAA);
        EXPECT_FALSE(readEd25519PublicKeyPem(text, key));
        for (uint8_t b : key) ASSERT_EQ(b, 0xAA);  // untouched on failure
    }
}
