// The fixed steps and what every step sends: level changes, destroyed props, each player's view
// with the events meant for that player, and the roster.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "server/server.h"
#include "session/enet_glue.h"
#include "session/view_builder.h"
#include "session/view_codec.h"

namespace vxm {

namespace {

// Events every player hears of wherever they happen: deaths, save points, bosses, roles, the
// leader mark, the run looping, items given and hazard notices (types 6, 10, 12, 13, 15, 19, 20,
// 21 and 27). Everything else reaches only players strictly closer than the view radius.
constexpr uint32_t kAlwaysSentEvents = 0x838B440;
constexpr float kEventRadiusSquared = kViewRadius * kViewRadius;

bool alwaysSent(uint8_t type) { return type <= 27 && ((kAlwaysSentEvents >> type) & 1u) != 0; }

}  // namespace

void Server::tick(double dt) {
    if (host_ == nullptr) return;
    service(0);
    // A clock that stood still or ran backwards adds nothing.
    if (!(dt > 0.0)) dt = 0.0;
    clock_ += dt;
    // Account results and save checks are collected here once accounts are kept.
    accumulator_ = std::min(kMaxCarried, accumulator_ + dt);
    while (accumulator_ >= kStepLength) {
        step();
        accumulator_ -= kStepLength;
    }
    if (host_ != nullptr) enet_host_flush(host_);
}

void Server::step() {
    if (host_ == nullptr) return;
    for (const auto& c : connections_) {
        c->age += kStepLength;
        const double allowance = c->waitingForAccount ? kAccountLoadSeconds : kAdmissionSeconds;
        if (!c->joined && !c->closing && c->age > allowance) {
            c->waitingForAccount = false;
            enet_peer_disconnect_later(c->peer, static_cast<uint32_t>(DisconnectReason::RefusedOrTimedOut));
        }
    }
    // Nobody playing: the World, and the step count that views are timed by, stand still.
    if (playingCount() == 0) return;

    const uint32_t levelsBefore = world_.levelsStarted;
    for (const auto& c : connections_) c->actionTokens = std::min(kMaxTokens, c->actionTokens + kTokensPerStep);
    // Companion bots get their inputs for this step here, once the server has them.
    world_.step();
    ++stepCounter_;
    const std::vector<GameEvent> events = world_.takeEvents();

    if (world_.levelsStarted != levelsBefore) {
        log("Level " + std::to_string(world_.level) + " started");
        const std::vector<uint8_t> level = levelMessage();
        for (const auto& c : connections_) {
            if (!c->joined) continue;
            sendMessage(c->peer, kReliableChannel, level, true);
            c->queuedEvents.clear();
        }
        rosterChanged_ = true;
    }
    spreadEvents(events);
    if (stepCounter_ % static_cast<uint32_t>(options_.snapshotInterval) == 0) sendViews();
    if (rosterChanged_ || stepCounter_ % kRosterPeriod == 0) {
        sendRoster(rosterChanged_);
        rosterChanged_ = false;
    }
}

void Server::spreadEvents(const std::vector<GameEvent>& events) {
    audience_.clear();
    for (const auto& c : connections_) {
        if (!c->joined) continue;
        if (const PlayerState* p = world_.findPlayer(c->playerId)) audience_.emplace_back(c.get(), p);
    }
    for (const GameEvent& e : events) {
        if (e.type == static_cast<uint8_t>(EventType::RoleGranted)) {
            const PlayerState* p = world_.findPlayer(e.b);
            log((p != nullptr ? p->name : std::string("?")) + " is now the " + roleInfo(e.a).name);
            rosterChanged_ = true;
        }
        if (e.type == static_cast<uint8_t>(EventType::PropDestroyed)) {
            // Everyone's map must lose the prop, near or far, so it goes reliably and on its own.
            PropDestroyedMessage m;
            m.levelsStarted = world_.levelsStarted;
            m.prop = e.a;
            sendToJoined(encodePropDestroyed(m));
            continue;
        }
        const bool everyone = alwaysSent(e.type);
        for (auto& [c, p] : audience_) {
            if (c->queuedEvents.size() >= kMaxQueuedEvents) continue;
            const float dx = e.x - p->position.x;
            const float dy = e.y - p->position.y;
            if (everyone || dx * dx + dy * dy < kEventRadiusSquared) c->queuedEvents.push_back(e);
        }
    }
}

void Server::sendViews() {
    for (const auto& c : connections_) {
        if (!c->joined) continue;
        world_.buildView(c->playerId, viewScratch_, kViewRadius);
        // The view takes the queued events and leaves the connection the view's emptied list, so
        // neither list is copied nor allocated again.
        viewScratch_.events.swap(c->queuedEvents);
        c->queuedEvents.clear();
        sendMessage(c->peer, kUnreliableChannel, encodeView(viewScratch_), false);
    }
}

std::vector<uint8_t> Server::levelMessage() const {
    LevelMessage m;
    m.levelsStarted = world_.levelsStarted;
    m.level = static_cast<uint16_t>(world_.level);
    m.seed = world_.map.seed;
    m.generatorFlags = static_cast<uint8_t>((world_.config.options.alwaysSecret != 0 ? 1 : 0) |
                                            (world_.config.options.neverSecret != 0 ? 2 : 0));
    m.mapHash = world_.map.hash();
    m.savePoint = static_cast<uint8_t>(world_.savePoint);
    for (size_t i = 0; i < world_.map.propAlive.size(); ++i) {
        if (world_.map.propAlive[i] == 0) m.destroyedProps.push_back(static_cast<uint16_t>(i));
    }
    return encodeLevel(m);
}

void Server::sendLevel(ServerConnection& c) {
    sendMessage(c.peer, kReliableChannel, levelMessage(), true);
    // Events from before the level change would point at things of the old map.
    c.queuedEvents.clear();
}

void Server::sendRoster(bool force) {
    RosterMessage m;
    // Companion bots come first in the roster, in bot order, once the server has them.
    for (const auto& c : connections_) {
        if (!c->joined) continue;
        const PlayerState* p = world_.findPlayer(c->playerId);
        if (p == nullptr) continue;
        m.entries.push_back(rosterEntry(*p, static_cast<uint16_t>(std::min<uint32_t>(c->peer->roundTripTime, 9999))));
    }
    std::vector<uint8_t> bytes = encodeRoster(m);
    // A round trip that moved by a millisecond counts as a change; checked once a second.
    if (!force && bytes == lastRoster_) return;
    sendToJoined(bytes);
    lastRoster_ = std::move(bytes);
}

void Server::sendToJoined(const std::vector<uint8_t>& bytes) {
    for (const auto& c : connections_) {
        if (c->joined) sendMessage(c->peer, kReliableChannel, bytes, true);
    }
}

}  // namespace vxm
