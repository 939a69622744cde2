/*
 * Checks a three-part ticket in a fixed order: shape, base64url decoding, EdDSA header, Ed25519
 * signature over the travelled text, audience, time claims, then identity claims. Each helper
 * answers one question with yes or no, and verifyTicket turns the first failure into its verdict.
 * The payload is read only after the signature holds.
 */
#include "server/ticket.h"

#include <sodium.h>

#include <optional>
#include <vector>

#include "session/base64.h"
#include "session/json.h"

namespace vxm {

namespace {

// Every time claim, and now itself, must lie between 0 and 2^40. Adding kTicketLeewaySeconds to
// any of them therefore stays far from int64 overflow.
constexpr int64_t kMaxTicketTime = int64_t{1} << 40;
constexpr size_t kMaxTicketIdBytes = 64;

// An integral claim as intMember takes it; none when absent or of another kind.
std::optional<int64_t> integerClaim(const JsonValue& payload, const char* key) {
    const JsonValue* v = payload.find(key);
    // A fractional or string number counts as absent. "exp": 1.5 or "exp": "100" therefore leaves
    // exp missing, and the ticket is BadClaims.
    if (v == nullptr || v->kind != JsonKind::Number || v->isInteger == 0) return std::nullopt;
    return v->integer;
}

bool inTicketTimeRange(int64_t t) { return t >= 0 && t <= kMaxTicketTime; }

bool isTicketId(const std::string& id) {
    // Each byte is compared as a char, so any non-ASCII byte fails. A good jti can then be logged
    // as it is.
    if (id.empty() || id.size() > kMaxTicketIdBytes) return false;
    for (const char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

bool audienceMatches(const JsonValue& payload) {
    const JsonValue* aud = payload.find("aud");
    if (aud == nullptr) return false;
    // aud may be a single string, or an array in which any string element matches. A missing aud,
    // or one of another kind, fails.
    if (aud->kind == JsonKind::String) return aud->text == kTicketAudience;
    if (aud->kind != JsonKind::Array) return false;
    for (const JsonValue& item : aud->items) {
        if (item.kind == JsonKind::String && item.text == kTicketAudience) return true;
    }
    return false;
}

bool signatureMatches(const std::string& signedText, const std::vector<uint8_t>& signature,
                      const std::array<uint8_t, 32>& key) {
    // sodium_init only prepares the library's own state; the check itself needs no randomness.
    static const bool ready = sodium_init() >= 0;
    // The static records one sodium_init result. If that init failed, every later call refuses
    // every ticket.
    if (!ready) return false;
    return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(signedText.data()),
                                       signedText.size(), key.data()) == 0;
}

}  // namespace

TicketVerdict verifyTicket(const std::string& ticket, const std::array<uint8_t, 32>& key, int64_t now,
                           SignInTicket& out) {
    out = SignInTicket{};
    if (ticket.empty() || ticket.size() > kMaxTicketBytes) return TicketVerdict::NotATicket;
    const size_t firstDot = ticket.find('.');
    if (firstDot == std::string::npos) return TicketVerdict::NotATicket;
    const size_t secondDot = ticket.find('.', firstDot + 1);
    // Exactly two dots: "a.b.c" goes on, while "a.b" and "a.b.c.d" are NotATicket.
    if (secondDot == std::string::npos || ticket.find('.', secondDot + 1) != std::string::npos) {
        return TicketVerdict::NotATicket;
    }

    std::vector<uint8_t> headerBytes;
    std::vector<uint8_t> payloadBytes;
    std::vector<uint8_t> signature;
    if (!decodeBase64Url(ticket.substr(0, firstDot), headerBytes) ||
        !decodeBase64Url(ticket.substr(firstDot + 1, secondDot - firstDot - 1), payloadBytes) ||
        !decodeBase64Url(ticket.substr(secondDot + 1), signature) || signature.size() != crypto_sign_BYTES) {
        return TicketVerdict::NotATicket;
    }

    JsonValue header;
    if (!parseJson(std::string(headerBytes.begin(), headerBytes.end()), header) ||
        header.stringMember("alg") != "EdDSA" || header.find("crit") != nullptr) {
        return TicketVerdict::NotATicket;
    }
    // typ may be left out, but when present it must be the string "JWT".
    if (const JsonValue* typ = header.find("typ"); typ != nullptr && (typ->kind != JsonKind::String || typ->text != "JWT")) {
        return TicketVerdict::NotATicket;
    }

    // Signed are the header and payload parts exactly as they travelled, not a re-encoding.
    if (!signatureMatches(ticket.substr(0, secondDot), signature, key)) return TicketVerdict::BadSignature;

    JsonValue payload;
    if (!parseJson(std::string(payloadBytes.begin(), payloadBytes.end()), payload) ||
        payload.kind != JsonKind::Object) {
        return TicketVerdict::NotATicket;
    }
    if (!audienceMatches(payload)) return TicketVerdict::WrongAudience;

    const std::optional<int64_t> exp = integerClaim(payload, "exp");
    const std::optional<int64_t> iat = integerClaim(payload, "iat");
    const std::optional<int64_t> nbf = integerClaim(payload, "nbf");
    // A ticket with iat 1000 and exp 1700 is valid for 700 s, over the 600 s allowed, so it is
    // BadClaims. The same ticket with exp 1500 passes.
    if (!exp || !iat || !inTicketTimeRange(*exp) || !inTicketTimeRange(*iat) || (nbf && !inTicketTimeRange(*nbf)) ||
        !inTicketTimeRange(now) || *exp < *iat || *exp - *iat > kTicketLifetimeSeconds) {
        return TicketVerdict::BadClaims;
    }
    // With exp 1000, now 1060 still passes and now 1061 is Expired. iat and nbf get the same 60 s
    // of slack toward the future.
    if (now > *exp + kTicketLeewaySeconds) return TicketVerdict::Expired;
    if (*iat > now + kTicketLeewaySeconds) return TicketVerdict::NotYetValid;
    if (nbf && *nbf > now + kTicketLeewaySeconds) return TicketVerdict::NotYetValid;

    SignInTicket t;
    t.accountId = payload.stringMember("sub");
    t.displayName = payload.stringMember("name");
    t.ticketId = payload.stringMember("jti");
    t.issuedAt = *iat;
    t.expiresAt = *exp;
    // An empty sub or name, or a bad jti, fails here after the claims are read. out keeps the
    // empty value it was reset to at the start.
    if (t.accountId.empty() || t.displayName.empty() || !isTicketId(t.ticketId)) return TicketVerdict::BadClaims;
    out = std::move(t);
    return TicketVerdict::Good;
}

const char* ticketVerdictName(TicketVerdict verdict) {
    switch (verdict) {
    case TicketVerdict::Good: return "good";
    case TicketVerdict::NotATicket: return "not a ticket";
    case TicketVerdict::BadSignature: return "signature does not match";
    case TicketVerdict::WrongAudience: return "not meant for the game";
    case TicketVerdict::Expired: return "expired";
    case TicketVerdict::NotYetValid: return "issued in the future";
    case TicketVerdict::BadClaims: return "claims missing or wrong";
    }
    // Reached only for a value cast into the enum outside its listed members.
    return "?";
}

}  // namespace vxm
