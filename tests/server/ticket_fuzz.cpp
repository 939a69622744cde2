// The sign-in ticket reader on arbitrary input. The first byte picks the mode: raw ticket text, or
// the rest cut into a header and a payload that are encoded and signed with a key drawn at start,
// so that the claims behind the signature are reached too. The check never crashes, never reads
// outside the text, and a good verdict always comes with well-formed ticket fields.
#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/ticket.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct FuzzKey {
    std::array<uint8_t, 32> publicKey{};
    std::array<uint8_t, 64> secretKey{};
    FuzzKey() {
        check(sodium_init() >= 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
};

std::string base64Url(const std::string& bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.find('\0'));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzKey key;
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string ticket;
    if (data[0] % 2 == 0) {
        ticket = rest;
    } else {
        // Header and payload split at the first zero byte; the payload alone when there is none.
        const size_t cut = rest.find('\0');
        const std::string header = cut == std::string::npos ? R"({"alg":"EdDSA"})" : rest.substr(0, cut);
        const std::string payload = cut == std::string::npos ? rest : rest.substr(cut + 1);
        const std::string signedText = base64Url(header) + "." + base64Url(payload);
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size(),
                             key.secretKey.data());
        ticket = signedText + "." + base64Url(signature);
    }
    const int64_t now = 1700000000 + static_cast<int64_t>(data[0]) * 1000;
    vxm::SignInTicket t;
    const vxm::TicketVerdict verdict = vxm::verifyTicket(ticket, key.publicKey, now, t);
    check(static_cast<uint8_t>(verdict) <= 6);
    if (verdict == vxm::TicketVerdict::Good) {
        check(!t.accountId.empty());
        check(!t.displayName.empty());
        check(!t.ticketId.empty() && t.ticketId.size() <= 64);
        check(t.expiresAt >= t.issuedAt && t.expiresAt - t.issuedAt <= 600);
    } else {
        check(t.accountId.empty() && t.displayName.empty() && t.ticketId.empty());
    }
    return 0;
}
