#pragma once
// Sign-in tickets as the website makes them, for the tests: a real Ed25519 key pair drawn by
// libsodium for each test (the private half never leaves the test's memory), base64url parts
// without padding, and the public key as the PEM file a server is started with.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace server_test {

inline std::string base64Url(const std::string& bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.find('\0'));
    return out;
}

class TicketKey {
public:
    TicketKey() {
        if (sodium_init() < 0) std::abort();
        crypto_sign_keypair(publicKey_.data(), secretKey_.data());
    }

    std::array<uint8_t, 32> publicKey() const { return publicKey_; }

    // The SubjectPublicKeyInfo of the key in PEM, as `openssl pkey -pubout` writes it.
    std::string pem() const {
        std::string der = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03, 0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};
        der.append(reinterpret_cast<const char*>(publicKey_.data()), publicKey_.size());
        std::string b64(sodium_base64_encoded_len(der.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(der.data()), der.size(),
                          sodium_base64_VARIANT_ORIGINAL);
        b64.resize(b64.find('\0'));
        return "-----BEGIN PUBLIC KEY-----\n" + b64 + "\n-----END PUBLIC KEY-----\n";
    }

    // header.payload signed, the two parts given as JSON texts.
    std::string sign(const std::string& headerJson, const std::string& payloadJson) const {
        return signParts(base64Url(headerJson) + "." + base64Url(payloadJson));
    }
    // The signature part appended to parts already encoded.
    std::string signParts(const std::string& signedText) const {
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size(),
                             secretKey_.data());
        return signedText + "." + base64Url(signature);
    }

private:
    std::array<uint8_t, 32> publicKey_{};
    std::array<uint8_t, 64> secretKey_{};
};

inline const std::string kTicketHeader = R"({"alg":"EdDSA","typ":"JWT"})";

// The claims of a ticket the website would issue: valid from iat for `lifetime` seconds.
inline std::string claims(const std::string& account, const std::string& name, const std::string& jti, int64_t iat,
                          int64_t lifetime = 300, const std::string& extra = "") {
    return R"({"aud":"vexmor-game","sub":")" + account + R"(","name":")" + name + R"(","jti":")" + jti +
           R"(","iat":)" + std::to_string(iat) + R"(,"exp":)" + std::to_string(iat + lifetime) + extra + "}";
}

inline int64_t unixNow() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace server_test
