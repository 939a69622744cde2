// The Server's side of sign-in tickets: a ticket counts once, only when made after the server
// started, and an account plays on one connection at a time.
#include <algorithm>

#include "server/server.h"
#include "server/ticket.h"
#include "session/text.h"

namespace vxm {

bool Server::checkTicket(ServerConnection& c, const std::string& ticket, std::string& name, std::string& refusal) {
    if (ticket.empty()) {
        log("Refused a join: no ticket");
        refusal = "This server takes " + std::string(kWebsiteDomain) + " accounts only: sign in under Online.";
        return false;
    }
    const int64_t now = wallClock();
    // A used ticket is remembered until it would fail as expired anyway.
    std::erase_if(usedTickets_,
                  [now](const UsedTicket& used) { return used.expiresAt + kTicketLeewaySeconds < now; });

    SignInTicket t;
    const TicketVerdict verdict = verifyTicket(ticket, options_.ticketKey, now, t);
    if (verdict != TicketVerdict::Good) {
        log(std::string("Refused a join: the ticket is ") + ticketVerdictName(verdict));
        refusal = verdict == TicketVerdict::Expired
                      ? "Your sign-in ticket ran out before it reached the server. Try again."
                      : "The server could not check your sign-in. Try again, or sign out and back in.";
        return false;
    }
    // The ticket id of a good ticket is plain letters, digits, - and _: safe for the log as it is.
    if (t.issuedAt + kTicketLeewaySeconds < startTime_) {
        log("Refused a join: ticket " + t.ticketId + " is older than the server");
        refusal = "The server restarted since your sign-in ticket was made. Try again.";
        return false;
    }
    const bool used = std::any_of(usedTickets_.begin(), usedTickets_.end(),
                                  [&t](const UsedTicket& u) { return u.ticketId == t.ticketId; });
    if (used) {
        log("Refused a join: ticket " + t.ticketId + " was used already");
        refusal = "That sign-in ticket was used already. Try again.";
        return false;
    }
    // Spent from here on, even when the join then fails for a full server or an account load.
    usedTickets_.push_back(UsedTicket{t.ticketId, t.expiresAt});

    for (const auto& other : connections_) {
        if (other.get() == &c || !(other->joined || other->waitingForAccount)) continue;
        if (other->accountId == t.accountId) replaceOlderConnection(*other);
    }
    c.accountId = t.accountId;
    name = sanitizePlayerName(t.displayName);
    return true;
}

}  // namespace vxm
