// The Server's life: construction, opening the port, the network service loop, the dispatch of
// client messages, and the orderly stop.
#include "server/server.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "server/cookie.h"
#include "session/enet_glue.h"

namespace vxm {

namespace {

// ENet's limits for one host: peers, and the time-outs (limit, minimum ms, maximum ms) of a peer
// still connecting and of a connected one. A half-open peer is given up on quickly.
constexpr size_t kHostPeers = 4095;
constexpr uint32_t kTimeoutLimit = 32;
constexpr uint32_t kConnectingTimeoutMin = 1000;
constexpr uint32_t kConnectingTimeoutMax = 3000;
constexpr uint32_t kConnectedTimeoutMin = 4000;
constexpr uint32_t kConnectedTimeoutMax = 12000;
// ENet reports an error for a datagram too large for its buffer and for a socket error, once per
// datagram. A service call reads past that many of them before it gives up for this call, so junk
// cannot hold back the events queued behind it.
constexpr int kMaxServiceErrors = 256;

// The options as the Server runs them. Accounts are known only through tickets, so without a key
// there is no store; with one the terminal charges the online prices.
ServerOptions prepare(ServerOptions o) {
    if (!o.ticketsRequired) o.accounts.reset();
    o.world.bagPrices = o.accounts ? 1 : 0;
    o.maxPlayers = std::clamp(o.maxPlayers, 1, 64);
    o.snapshotInterval = std::clamp(o.snapshotInterval, 1, 6);
    o.bots = std::clamp(o.bots, 0, kMaxCompanionBots);
    if (o.gameVersion.empty()) o.gameVersion = std::string(kGameVersion);
    return o;
}

bool stillConnecting(const ENetPeer& peer) {
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
           peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

}  // namespace

Server::EnetUse::EnetUse() { enetAcquire(); }
Server::EnetUse::~EnetUse() { enetRelease(); }

Server::Server(ServerOptions options)
    : options_(prepare(std::move(options))), world_(options_.world), startTime_(wallClock()) {
    if (options_.accounts) accountQueue_ = std::make_unique<AccountQueue>(options_.accounts, options_.accountRetrySeconds);
    addCompanionBots();
    // The bots' joins are announced to nobody.
    world_.takeEvents();
}

Server::~Server() { close(); }

void Server::log(const std::string& line) const {
    if (log_) log_(line);
}

int64_t Server::wallClock() const {
    return options_.wallClock ? options_.wallClock() : static_cast<int64_t>(std::time(nullptr));
}

bool Server::start(std::string& error) {
    if (host_ != nullptr) return true;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options_.port;
    if (!options_.bindAddress.empty() && enet_address_set_host(&address, options_.bindAddress.c_str()) != 0) {
        error = "Cannot resolve bind address '" + options_.bindAddress + "'";
        return false;
    }
    host_ = enet_host_create(&address, kHostPeers, kChannelCount, 0, 0);
    if (host_ == nullptr) {
        error = "Cannot listen on UDP port " + std::to_string(options_.port) + " (already in use?)";
        return false;
    }
    if (!installCookieIntercept(host_)) {
        enet_host_destroy(host_);
        host_ = nullptr;
        error = "Cannot read the system's random source for connection cookies";
        return false;
    }
    host_->duplicatePeers = kMaxPeersPerAddress;
    host_->maximumPacketSize = kMaxPacketBytes;
    host_->maximumWaitingData = kMaxPacketBytes;
    boundPort_ = host_->address.port;
    log("Listening on UDP port " + std::to_string(boundPort_) + ", level " + std::to_string(world_.level) +
        ", seed " + std::to_string(world_.config.runSeed) +
        (bots_.empty() ? std::string() : ", " + std::to_string(bots_.size()) + " bots"));
    return true;
}

int32_t Server::playingCount() const {
    return static_cast<int32_t>(std::count_if(connections_.begin(), connections_.end(),
                                              [](const auto& c) { return c->joined; }));
}

void Server::service(uint32_t waitMs) {
    if (host_ == nullptr) return;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& peer = host_->peers[i];
        if (stillConnecting(peer)) enet_peer_timeout(&peer, kTimeoutLimit, kConnectingTimeoutMin, kConnectingTimeoutMax);
    }
    ENetEvent event;
    int errors = 0;
    int result = enet_host_service(host_, &event, waitMs);
    for (;;) {
        if (result > 0) {
            handleEvent(event);
        } else if (result == 0 || ++errors >= kMaxServiceErrors) {
            break;
        }
        result = enet_host_service(host_, &event, 0);
    }
}

void Server::handleEvent(const ENetEvent& event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        if (shuttingDown_) {
            enet_peer_disconnect_now(event.peer, static_cast<uint32_t>(DisconnectReason::ShuttingDown));
            return;
        }
        auto c = std::make_unique<ServerConnection>();
        c->peer = event.peer;
        c->connectionId = ++connectionCounter_;
        event.peer->data = c.get();
        enet_peer_timeout(event.peer, kTimeoutLimit, kConnectedTimeoutMin, kConnectedTimeoutMax);
        connections_.push_back(std::move(c));
        return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: leave(event.peer); return;
    case ENET_EVENT_TYPE_RECEIVE: {
        if (event.peer->data != nullptr) {
            handleMessage(*static_cast<ServerConnection*>(event.peer->data), event.packet->data,
                          event.packet->dataLength);
        }
        enet_packet_destroy(event.packet);
        return;
    }
    case ENET_EVENT_TYPE_NONE: return;
    }
}

void Server::handleMessage(ServerConnection& c, const uint8_t* data, size_t size) {
    if (shuttingDown_ || c.closing || size == 0) return;
    ByteReader reader(data, size);
    switch (static_cast<MessageType>(reader.type())) {
    case MessageType::Hello: {
        if (c.helloSeen) return;
        HelloMessage hello;
        // A hello that does not decode leaves the door open for a good one.
        if (!decodeHello(reader, hello)) return;
        c.helloSeen = true;
        handleHello(c, hello);
        return;
    }
    case MessageType::Input: {
        if (!c.joined) return;
        InputMessage m;
        if (!decodeInput(reader, m)) return;
        for (const PlayerInput& input : m.inputs) {
            // Sequences wrap at 32 bits: newer means ahead by less than half the range.
            if (static_cast<int32_t>(input.sequence - c.lastInputSequence) <= 0) continue;
            c.lastInputSequence = input.sequence;
            world_.pushInput(c.playerId, input);
        }
        return;
    }
    case MessageType::Command: {
        if (!c.joined) return;
        CommandMessage m;
        if (!decodeCommand(reader, m)) return;
        if (c.actionTokens < 1.0f) return;
        c.actionTokens -= 1.0f;
        world_.command(c.playerId, m.kind, m.a, m.b);
        return;
    }
    default: return;
    }
}

void Server::shutdown(double seconds) {
    if (host_ == nullptr) return;
    shuttingDown_ = true;
    if (!connections_.empty()) {
        log("Shutting down: disconnecting " + std::to_string(connections_.size()) + " clients");
    }
    for (const auto& c : connections_) {
        saveAccountIfChanged(*c);
        enet_peer_disconnect(c->peer, static_cast<uint32_t>(DisconnectReason::ShuttingDown));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!connections_.empty() && std::chrono::steady_clock::now() < deadline) service(10);
    close();
}

void Server::close() {
    if (host_ == nullptr) return;
    for (const auto& c : connections_) {
        saveAccountIfChanged(*c);
        c->peer->data = nullptr;
        enet_peer_disconnect_now(c->peer, static_cast<uint32_t>(DisconnectReason::ShuttingDown));
    }
    connections_.clear();
    enet_host_destroy(host_);
    host_ = nullptr;
    if (accountQueue_) {
        const size_t unsaved = accountQueue_->drain(kAccountDrainSeconds);
        for (const std::string& line : accountQueue_->takeLog()) log(line);
        if (unsaved > 0) log("Stopped with " + std::to_string(unsaved) + " accounts unsaved");
    }
}

}  // namespace vxm
