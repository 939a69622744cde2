#pragma once
// Sign-in tickets: the website signs a short-lived JSON Web Token with Ed25519 ("EdDSA") for a
// signed-in player, the client passes it in its hello, and a server started with the website's
// public key admits only players whose ticket checks out. This is the pure check; the Server's
// own rules (once per ticket, not older than the server, one connection per account) sit on top.
#include <array>
#include <cstdint>
#include <string>

#include "session/protocol.h"

namespace vxm {

enum class TicketVerdict : uint8_t {
    Good = 0,
    NotATicket = 1,
    BadSignature = 2,
    WrongAudience = 3,
    Expired = 4,
    NotYetValid = 5,
    BadClaims = 6,
};

// What a good ticket says.
struct SignInTicket {
    // "sub": never empty, otherwise whatever the website calls its accounts. Not checked further
    // here: where accounts are kept, the store takes only ids it can send on (isAccountId).
    // Sanitise before logging.
    std::string accountId;
    std::string displayName;  // "name" as the website wrote it; sanitise before showing or logging
    std::string ticketId;     // "jti": 1-64 of A-Z a-z 0-9 - _
    int64_t issuedAt = 0;     // "iat", unix seconds
    int64_t expiresAt = 0;    // "exp", unix seconds
};

// Slack on every time comparison, for clocks that disagree a little.
inline constexpr int64_t kTicketLeewaySeconds = 60;
// The longest a ticket may be valid, exp - iat.
inline constexpr int64_t kTicketLifetimeSeconds = 600;
inline constexpr const char* kTicketAudience = "vexmor-game";

// Checks the ticket against the key at the unix time `now`. out is emptied first and filled only
// for Good. The signature is checked before any claim is read. Reads no clock.
TicketVerdict verifyTicket(const std::string& ticket, const std::array<uint8_t, 32>& key, int64_t now,
                           SignInTicket& out);

// "good", "not a ticket", ...; "?" for a value outside the enumeration.
const char* ticketVerdictName(TicketVerdict verdict);

}  // namespace vxm
