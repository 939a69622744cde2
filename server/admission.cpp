// Admission: the hello's checks, refusals, joining the World under a unique name, leaving, and
// giving way to a newer connection of the same account.
#include <algorithm>

#include "game/content.h"
#include "server/server.h"
#include "session/enet_glue.h"
#include "session/text.h"

namespace vxm {

namespace {

constexpr size_t kMaxShownClientVersion = 24;
// A replaced peer is given up on quickly: it is only waiting for its disconnect. A limit of 0
// keeps ENet's own.
constexpr uint32_t kReplacedTimeoutMin = 500;
constexpr uint32_t kReplacedTimeoutMax = 2000;

std::string roleName(uint8_t role) { return roleInfo(role).name; }

}  // namespace

void Server::handleHello(ServerConnection& c, const HelloMessage& hello) {
    if (hello.protocol != kProtocolVersion || hello.version != options_.gameVersion) {
        // Any difference refuses: versions are not ordered, and the client's text is shown back to
        // it only once it is cut and sanitised.
        const std::string theirs = sanitizeText(hello.version.substr(0, kMaxShownClientVersion));
        const std::string reason =
            theirs.empty() ? "This game is out of date: the server runs version " + options_.gameVersion +
                                 ". Update the game to play."
                           : "The server runs version " + options_.gameVersion + " of the game, and this is " +
                                 theirs + ".";
        log("Refused a join: " + (theirs.empty() ? std::string("no game version") : "game version " + theirs) +
            " (protocol " + std::to_string(hello.protocol) + "), the server runs " + options_.gameVersion +
            " (protocol " + std::to_string(kProtocolVersion) + ")");
        refuse(c, reason, true);
        return;
    }
    std::string name = sanitizePlayerName(hello.name);
    if (options_.ticketsRequired) {
        std::string refusal;
        if (!checkTicket(c, hello.ticket, name, refusal)) {
            refuse(c, refusal, false);
            return;
        }
    }
    const auto taken = std::count_if(connections_.begin(), connections_.end(),
                                     [](const auto& other) { return other->joined || other->waitingForAccount; });
    if (taken >= options_.maxPlayers) {
        log("Refused a join: the server is full (--max-players " + std::to_string(options_.maxPlayers) + ")");
        refuse(c, "Server is full", false);
        return;
    }
    const uint8_t role = hello.role < 3 ? hello.role : 0;
    if (accountQueue_) {
        // The player's props load first; the join follows when they arrive (pollAccounts).
        c.waitingForAccount = true;
        c.pendingName = name;
        c.pendingRole = role;
        accountQueue_->queueLoad(c.connectionId, c.accountId);
        return;
    }
    join(c, name, role, nullptr);
}

void Server::refuse(ServerConnection& c, const std::string& reason, bool versionMismatch) {
    RejectMessage m;
    m.reason = reason;
    m.versionMismatch = versionMismatch;
    if (versionMismatch) m.serverVersion = options_.gameVersion;
    sendMessage(c.peer, kReliableChannel, encodeReject(m), true);
    // The record stays until ENet reports the disconnect, after the reject has gone out.
    enet_peer_disconnect_later(c.peer, static_cast<uint32_t>(DisconnectReason::RefusedOrTimedOut));
}

std::string Server::uniqueName(const std::string& name) const {
    std::string current = name;
    int n = 2;
    for (;;) {
        const bool clash = std::any_of(world_.players.begin(), world_.players.end(),
                                       [&current](const PlayerState& p) { return p.name == current; });
        if (!clash) return current;
        std::string suffix(1, '#');
        suffix += std::to_string(n++);
        current = name.substr(0, kMaxPlayerNameBytes - suffix.size()) + suffix;
    }
}

void Server::join(ServerConnection& c, const std::string& name, uint8_t role, const AccountProps* props) {
    const std::string unique = uniqueName(name);
    // Companion bots step out of the wanted role before the player is added, and take up the
    // roles left free afterwards.
    assignBotRoles(role);
    c.playerId = world_.addPlayer(unique, role);
    assignBotRoles(-1);
    PlayerState& player = *world_.findPlayer(c.playerId);
    const uint8_t held = player.role;
    if (props != nullptr) {
        applyAccountProps(player, *props);
        c.lastSavedProps = takeAccountProps(player);
        c.nextSaveCheck = clock_ + kSaveCheckSeconds;
    }
    c.joined = true;
    c.lastInputSequence = 0;

    WelcomeMessage welcome;
    welcome.playerId = c.playerId;
    welcome.stepsPerSecond = 60;
    welcome.snapshotInterval = static_cast<uint8_t>(options_.snapshotInterval);
    welcome.bagPrices = world_.config.bagPrices != 0;
    sendMessage(c.peer, kReliableChannel, encodeWelcome(welcome), true);
    sendLevel(c);
    if (!noticeText_.empty() || noticeStopTime_ >= 0.0) sendMessage(c.peer, kReliableChannel, noticeMessage(), true);
    rosterChanged_ = true;

    std::string line = unique + " joined as " + roleName(held);
    if (held != role) line += " (waiting for a " + roleName(role) + " slot)";
    log(line + " (" + std::to_string(playingCount()) + " online)");
}

void Server::leave(ENetPeer* peer) {
    auto* c = static_cast<ServerConnection*>(peer->data);
    if (c == nullptr) return;
    if (c->joined) {
        saveAccountIfChanged(*c);
        const PlayerState* p = world_.findPlayer(c->playerId);
        log((p != nullptr ? p->name : std::string("?")) + " left (" + std::to_string(playingCount() - 1) + " online)");
        world_.removePlayer(c->playerId);
        assignBotRoles(-1);
        rosterChanged_ = true;
    }
    peer->data = nullptr;
    std::erase_if(connections_, [c](const auto& owned) { return owned.get() == c; });
}

void Server::replaceOlderConnection(ServerConnection& older) {
    if (older.joined) {
        saveAccountIfChanged(older);
        const PlayerState* p = world_.findPlayer(older.playerId);
        log((p != nullptr ? p->name : std::string("?")) + " joined again from elsewhere: the older connection goes");
        world_.removePlayer(older.playerId);
    }
    older.joined = false;
    older.closing = true;
    older.waitingForAccount = false;
    older.accountId.clear();
    older.queuedEvents.clear();
    enet_peer_disconnect(older.peer, static_cast<uint32_t>(DisconnectReason::Replaced));
    enet_peer_timeout(older.peer, 0, kReplacedTimeoutMin, kReplacedTimeoutMax);
    assignBotRoles(-1);
    rosterChanged_ = true;
}

}  // namespace vxm
