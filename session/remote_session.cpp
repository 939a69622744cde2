/*
 * Runs the client's online session from opening a socket to playing a level. The constructor opens
 * a one-peer ENet host and starts the cookie exchange; each update then polls the host and turns
 * every received game message into session state. The join moves from WaitingForServer to
 * HelloSent on connect, to Welcomed on a Welcome, and to Playing once a Level message yields a map
 * whose hash matches. Each waiting state has a session-time limit, and Failed is final, keeping
 * its first error text.
 */
#include "session/remote_session.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "game/content.h"
#include "game/level_generator.h"
#include "session/enet_glue.h"
#include "session/text.h"

namespace vxm {

namespace {

// Session-time limits of a join: no cookie answer or no connection, then no welcome and level.
constexpr double kReachSeconds = 8.0;
// Both limits are compared with sessionTime_, which counts from construction, so this 24 s also
// covers the time spent reaching the server.
constexpr double kRespondSeconds = 24.0;

// ENet peer time-outs once connected: a server silent this long is gone.
constexpr uint32_t kTimeoutLimit = 32;
constexpr uint32_t kTimeoutMinimumMs = 4000;
constexpr uint32_t kTimeoutMaximumMs = 12000;

// The nonce that preConnect_ puts in its cookie request.
uint32_t drawNonce() {
    std::random_device source;
    return static_cast<uint32_t>(source());
}

}  // namespace

// Any failure here leaves the state Failed; update then returns at once, and poll also returns
// when host_ is null.
RemoteSession::RemoteSession(const std::string& host, uint16_t port, const std::string& name, uint8_t role,
                             std::string ticket)
    : name_(sanitizePlayerName(name)), ticket_(std::move(ticket)), role_(role) {
    enetAcquire();
    // Set before anything can fail, so the destructor pairs a release with this acquire on every
    // path.
    networkUp_ = true;

    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (host_ == nullptr) {
        fail("Could not create a network socket");
        return;
    }
    // As on the server: ENet would otherwise let the other end make this host gather packets of
    // up to 32 MiB. The largest view a server can send stays well below this.
    host_->maximumPacketSize = kMaxPacketBytes;

    ENetAddress server{};
    // On failure host_ already exists; the destructor destroys it.
    if (enet_address_set_host(&server, host.c_str()) != 0) {
        fail("Could not resolve host '" + host + "'");
        return;
    }
    server.port = port;
    // peer_ stays null until poll gets a peer back from the exchange once the cookie answer
    // arrives.
    preConnect_.start(host_, server, drawNonce());
}

RemoteSession::~RemoteSession() {
    // The disconnect goes out at once and carries RefusedOrTimedOut; peer_ is null here when the
    // server already disconnected.
    if (peer_ != nullptr) enet_peer_disconnect_now(peer_, static_cast<uint32_t>(DisconnectReason::RefusedOrTimedOut));
    if (host_ != nullptr) {
        // Flushed before destroying so packets still queued are sent.
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    if (networkUp_) enetRelease();
}

// WaitingForServer, HelloSent and Welcomed all report as Connecting.
int RemoteSession::status() const {
    switch (state_) {
    case State::Failed:
        return static_cast<int>(SessionStatus::Failed);
    case State::Playing:
        return static_cast<int>(SessionStatus::Playing);
    default:
        return static_cast<int>(SessionStatus::Connecting);
    }
}

std::vector<GameEvent> RemoteSession::takeEvents() {
    std::vector<GameEvent> out;
    out.swap(events_);
    return out;
}

void RemoteSession::command(uint8_t kind, uint8_t a, uint16_t b) {
    if (state_ != State::Playing || peer_ == nullptr) return;
    sendMessage(peer_, kReliableChannel, encodeCommand(CommandMessage{kind, a, b}), true);
}

float RemoteSession::ping() const {
    return peer_ != nullptr ? static_cast<float>(peer_->roundTripTime) : 0.0f;
}

// -1 means no stop is announced. Example: a notice of 30 s at session time 100 sets stopTime_ to
// 130, so at 125 this returns 5, and after 130 it returns 0.
float RemoteSession::shutdownSeconds() const {
    if (stopTime_ < 0.0) return -1.0f;
    return static_cast<float>(std::max(0.0, stopTime_ - sessionTime_));
}

void RemoteSession::fail(const std::string& text) {
    // The first failure is the one the player sees; what follows from it changes nothing.
    if (state_ == State::Failed) return;
    state_ = State::Failed;
    error_ = text;
}

// NaN fails the dt >= 0 test and infinity fails isfinite, so neither reaches the clocks.
void RemoteSession::update(float dt, const ControlState& controls) {
    // The client clamps its frame time; a value that is no time at all counts as none here.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    sessionTime_ += dt;
    poll();
    switch (state_) {
    case State::Failed:
        return;
    case State::Playing:
        updatePlaying(dt, controls);
        return;
    case State::WaitingForServer:
        // Example: with no connection 8 s after construction, the join fails.
        if (sessionTime_ > kReachSeconds) fail("Could not reach the server");
        return;
    case State::HelloSent:
    case State::Welcomed:
        if (sessionTime_ > kRespondSeconds) fail("The server did not respond");
        return;
    }
}

void RemoteSession::poll() {
    if (host_ == nullptr) return;
    // A null peer while waiting means the cookie exchange is still running.
    if (state_ == State::WaitingForServer && peer_ == nullptr) {
        // The host is not serviced before the cookie answer: ENet must not read the socket the
        // exchange is listening on.
        peer_ = preConnect_.step(sessionTime_);
        if (peer_ == nullptr) return;
        // The cookie answer alone counts as the server answering, before any ENet connect.
        serverAnswered_ = true;
    }

    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // Applies the connected-state time-outs to the server's peer.
            enet_peer_timeout(event.peer, kTimeoutLimit, kTimeoutMinimumMs, kTimeoutMaximumMs);
            serverAnswered_ = true;
            sendHello();
            // Only the first state advances; a connect in any later state changes no state.
            if (state_ == State::WaitingForServer) state_ = State::HelloSent;
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // Cleared first so nothing more is sent to the gone peer and the destructor does not
            // disconnect it again.
            peer_ = nullptr;
            switch (event.data) {
            case static_cast<uint32_t>(DisconnectReason::ShuttingDown):
                // The last notice text, such as a stop announcement, is appended to the message.
                fail(notice_.empty() ? std::string("The server shut down.") : "The server shut down. " + notice_);
                break;
            case static_cast<uint32_t>(DisconnectReason::Replaced):
                fail("Your account joined the game from somewhere else.");
                break;
            default:
                // A disconnect before any connect event means the server was never reached.
                fail(state_ == State::WaitingForServer ? "Could not reach the server" : "Disconnected from server");
                break;
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            // The reader does not own the bytes, so the packet is freed only after the message is
            // handled.
            handleMessage(event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void RemoteSession::sendHello() {
    HelloMessage hello;
    hello.protocol = kProtocolVersion;
    hello.name = name_;
    hello.role = role_;
    hello.ticket = ticket_;
    hello.version = std::string(kGameVersion);
    sendMessage(peer_, kReliableChannel, encodeHello(hello), true);
    // The ticket is a credential: it goes out once and is not kept.
    std::fill(hello.ticket.begin(), hello.ticket.end(), '\0');
    std::fill(ticket_.begin(), ticket_.end(), '\0');
    ticket_.clear();
    ticket_.shrink_to_fit();
}

void RemoteSession::handleMessage(const uint8_t* bytes, size_t length) {
    ByteReader r(bytes, length);
    // An empty packet reads as type 0 and, like any unknown type, reaches default and is ignored.
    switch (static_cast<MessageType>(r.type())) {
    case MessageType::Welcome: {
        WelcomeMessage m;
        if (!decodeWelcome(r, m)) return;
        playerId_ = m.playerId;
        bagPrices_ = m.bagPrices ? 1 : 0;
        // Two snapshot intervals behind the server plus a little for jitter: a view to mix
        // toward is then nearly always there.
        const int interval = std::min(std::max(static_cast<int>(m.snapshotInterval), 1), 6);
        viewDelay_ = 2.0f * static_cast<float>(interval) * kStepSeconds + 0.012f;
        // A Welcome in any other state still updates the id and delay, but only HelloSent
        // advances.
        if (state_ == State::HelloSent) state_ = State::Welcomed;
        return;
    }
    case MessageType::Reject: {
        RejectMessage m;
        if (!decodeReject(r, m)) return;
        if (m.versionMismatch) {
            std::string version = sanitizeText(m.serverVersion);
            // The text kept for a version mismatch is "?" when sanitising leaves nothing.
            serverVersion_ = version.empty() ? std::string("?") : std::move(version);
        }
        const std::string reason = sanitizeText(m.reason);
        fail(reason.empty() ? std::string("Rejected by server") : reason);
        return;
    }
    case MessageType::Level: {
        LevelMessage m;
        if (decodeLevel(r, m)) applyLevel(m);
        return;
    }
    case MessageType::PropDestroyed: {
        PropDestroyedMessage m;
        if (decodePropDestroyed(r, m)) applyPropDestroyed(m);
        return;
    }
    case MessageType::Roster: {
        RosterMessage m;
        if (!decodeRoster(r, m)) return;
        // Roster names go through the same sanitising as the player's own name.
        for (RosterEntry& entry : m.entries) entry.name = sanitizePlayerName(entry.name);
        roster_ = std::move(m.entries);
        return;
    }
    case MessageType::View:
        takeView(r);
        return;
    case MessageType::Notice: {
        NoticeMessage m;
        if (!decodeNotice(r, m)) return;
        notice_ = sanitizeText(m.text);
        // A count of 0 withdraws any announced stop.
        stopTime_ = m.seconds > 0 ? sessionTime_ + static_cast<double>(m.seconds) : -1.0;
        return;
    }
    default:
        return;
    }
}

void RemoteSession::applyPropDestroyed(const PropDestroyedMessage& m) {
    // Messages from an older level, out-of-range indices and already removed props are ignored, so
    // a repeated message gives no second event.
    if (m.levelsStarted != levelsStarted_ || m.prop >= map_.props.size() || !map_.propAlive[m.prop]) return;
    const Prop prop = map_.props[m.prop];
    map_.removeProp(m.prop);
    GameEvent e;
    e.type = static_cast<uint8_t>(EventType::PropDestroyed);
    // The event sits at the centre of the prop's tile: column 3 gives x = 3.5 tiles.
    e.x = (static_cast<float>(prop.col) + 0.5f) * kTileSizeF;
    e.y = (static_cast<float>(prop.row) + 0.5f) * kTileSizeF;
    e.value = 0.0f;
    e.a = m.prop;
    e.b = prop.kind;
    events_.push_back(e);
}

void RemoteSession::applyLevel(const LevelMessage& m) {
    // Ignored after a failure, so a hash-mismatch failure is never undone by a later level.
    if (state_ == State::Failed) return;
    GeneratorOptions options;
    options.alwaysSecret = m.generatorFlags & 1;
    options.neverSecret = (m.generatorFlags >> 1) & 1;
    map_ = generateLevel(m.seed, m.level, options);
    // On mismatch, levelsStarted_ and level_ keep their old values, so messages for the new level
    // stay refused.
    if (map_.hash() != m.mapHash) {
        fail("Level data mismatch - client and server builds differ");
        return;
    }
    for (uint16_t prop : m.destroyedProps) map_.removeProp(prop);
    levelsStarted_ = m.levelsStarted;
    level_ = m.level;

    // Clearing the views lets the first view of the level pass takeView's newer-tick check;
    // clockSynced_ false makes it snap the clock offset.
    views_.clear();
    pending_.clear();
    events_.clear();
    errorOffset_ = {};
    predictionValid_ = false;
    clockSynced_ = false;

    // Until the first view of the level arrives, the player stands at the save point with the
    // health of the role asked for.
    drawn_.reset();
    drawn_.levelsStarted = m.levelsStarted;
    drawn_.level = m.level;
    drawn_.savePoint = m.savePoint;
    drawn_.playerId = playerId_;
    OwnPlayer& own = drawn_.own;
    own.alive = 1;
    own.role = role_;
    const RoleInfo& info = roleInfo(role_);
    own.health = info.baseHealth;
    own.maxHealth = info.baseHealth;
    own.maxShield = info.baseShield;
    if (!map_.savePoints.empty()) {
        // A save point past the end clamps to the last: with 3 save points, savePoint 7 gives
        // index 2.
        const size_t index = std::min<size_t>(map_.savePoints.size() - 1, m.savePoint);
        own.movement.position = Vec2{map_.savePoints[index].x, map_.savePoints[index].y};
        previousPredicted_ = own.movement;
        predicted_ = own.movement;
    }
    // Set last, and also on a level change while already playing.
    state_ = State::Playing;
}

}  // namespace vxm
