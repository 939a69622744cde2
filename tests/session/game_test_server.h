#pragma once
// A small game server for the online session's tests: a TestServer running a real World at 60
// steps a second of the time it is given. It admits hellos of the right version, welcomes,
// sends the level (and every new one), the roster and the notice, applies each newer input,
// hands out a view every two steps with every event of the step, and reports destroyed props.
// It is the protocol's server side in its plainest form, enough to play against.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/world.h"
#include "loopback.h"
#include "session/player_view.h"
#include "session/protocol.h"
#include "session/view_codec.h"

namespace loopback {

class GameTestServer {
public:
    explicit GameTestServer(const WorldConfig& config, uint16_t port = 0) : net(4, port), world(config) {
        net.onReceive = [this](ENetPeer* peer, const TestServer::Received& r) { receive(peer, r); };
        net.onDisconnect = [this](ENetPeer* peer) { clients_.erase(peer); };
    }

    uint16_t port() const { return net.port(); }

    // Services the network and runs the steps the time holds (none while nobody has joined).
    // Unlike a real server it never drops time: on a slow test machine it catches up rather
    // than fall behind its client, whose inputs would then overflow the World's queue.
    void pump(double dt) {
        net.service(0);
        if (clients_.empty()) return;
        carried_ += dt;
        while (carried_ >= kStepSeconds) {
            carried_ -= kStepSeconds;
            step();
        }
    }

    // Starts the next level at once, as the end of a level would.
    void startNextLevel() { world.startLevel(world.level + 1); }

    void setNotice(const std::string& text, uint16_t seconds) {
        for (auto& [peer, c] : clients_) net.send(peer, vxm::encodeNotice(vxm::NoticeMessage{text, seconds}), true);
    }

    // Disconnects every client with the reason word and services the host until they are gone.
    void disconnectAll(uint32_t data) {
        for (auto& [peer, c] : clients_) enet_peer_disconnect(peer, data);
        for (int i = 0; i < 100 && !clients_.empty(); ++i) net.service(5);
    }

    // Messages sent to clients, by type, for the tests to count.
    std::map<uint8_t, int> sent;
    TestServer net;
    World world;
    uint16_t snapshotInterval = 2;
    std::string notice;  // sent to every player who joins
    // A Level message is changed by this before it goes out (a test may spoil the hash).
    std::function<void(vxm::LevelMessage&)> levelFilter;

private:
    struct Client {
        uint16_t playerId = 0;
        uint32_t lastSequence = 0;
        std::vector<GameEvent> events;
    };

    void send(ENetPeer* peer, const std::vector<uint8_t>& message, bool reliable) {
        sent[message[0]] += 1;
        net.send(peer, message, reliable);
    }

    vxm::LevelMessage levelMessage() const {
        vxm::LevelMessage m;
        m.levelsStarted = world.levelsStarted;
        m.level = static_cast<uint16_t>(world.level);
        m.seed = world.map.seed;
        m.generatorFlags = static_cast<uint8_t>((world.config.options.alwaysSecret ? 1 : 0) |
                                                (world.config.options.neverSecret ? 2 : 0));
        m.mapHash = world.map.hash();
        m.savePoint = static_cast<uint8_t>(world.savePoint);
        for (size_t i = 0; i < world.map.props.size(); ++i) {
            if (!world.map.propAlive[i]) m.destroyedProps.push_back(static_cast<uint16_t>(i));
        }
        if (levelFilter) levelFilter(m);
        return m;
    }

    void sendRoster() {
        vxm::RosterMessage roster;
        for (const PlayerState& p : world.players) {
            vxm::RosterEntry e;
            e.id = p.id;
            e.name = p.name;
            e.colour = p.colour;
            e.role = p.role;
            roster.entries.push_back(e);
        }
        for (auto& [peer, c] : clients_) send(peer, vxm::encodeRoster(roster), true);
    }

    void receive(ENetPeer* peer, const TestServer::Received& r) {
        vxm::ByteReader reader(r.bytes.data(), r.bytes.size());
        switch (static_cast<vxm::MessageType>(reader.type())) {
        case vxm::MessageType::Hello: {
            vxm::HelloMessage hello;
            if (!vxm::decodeHello(reader, hello) || clients_.count(peer)) return;
            if (hello.protocol != vxm::kProtocolVersion || hello.version != vxm::kGameVersion) {
                const std::string reason = "The server runs version " + std::string(vxm::kGameVersion) +
                                           " of the game, and this is " + hello.version.substr(0, 24) + ".";
                send(peer, vxm::encodeReject(vxm::RejectMessage{reason, true, std::string(vxm::kGameVersion)}), true);
                enet_peer_disconnect_later(peer, 0);
                return;
            }
            Client& c = clients_[peer];
            c.playerId = world.addPlayer(hello.name, hello.role < 3 ? hello.role : 0);
            send(peer, vxm::encodeWelcome(vxm::WelcomeMessage{c.playerId, 60, static_cast<uint8_t>(snapshotInterval), false}),
                 true);
            send(peer, vxm::encodeLevel(levelMessage()), true);
            if (!notice.empty()) send(peer, vxm::encodeNotice(vxm::NoticeMessage{notice, 0}), true);
            levelsSent_ = world.levelsStarted;
            sendRoster();
            return;
        }
        case vxm::MessageType::Input: {
            vxm::InputMessage m;
            auto it = clients_.find(peer);
            if (it == clients_.end() || !vxm::decodeInput(reader, m)) return;
            for (const PlayerInput& input : m.inputs) {
                if (static_cast<int32_t>(input.sequence - it->second.lastSequence) <= 0) continue;
                it->second.lastSequence = input.sequence;
                world.pushInput(it->second.playerId, input);
            }
            return;
        }
        case vxm::MessageType::Command: {
            vxm::CommandMessage m;
            auto it = clients_.find(peer);
            if (it == clients_.end() || !vxm::decodeCommand(reader, m)) return;
            world.command(it->second.playerId, m.kind, m.a, m.b);
            return;
        }
        default:
            return;
        }
    }

    void step() {
        world.step();
        const std::vector<GameEvent> events = world.takeEvents();
        if (world.levelsStarted != levelsSent_) {
            levelsSent_ = world.levelsStarted;
            for (auto& [peer, c] : clients_) {
                c.events.clear();
                send(peer, vxm::encodeLevel(levelMessage()), true);
            }
            sendRoster();
        }
        for (const GameEvent& e : events) {
            if (e.type == static_cast<uint8_t>(EventType::PropDestroyed)) {
                for (auto& [peer, c] : clients_) {
                    send(peer, vxm::encodePropDestroyed(vxm::PropDestroyedMessage{world.levelsStarted, e.a}), true);
                }
            }
        }
        for (auto& [peer, c] : clients_) c.events.insert(c.events.end(), events.begin(), events.end());
        steps_ += 1;
        if (steps_ % snapshotInterval != 0) return;
        for (auto& [peer, c] : clients_) {
            world.buildView(c.playerId, view_, vxm::kViewRadius);
            view_.events.swap(c.events);
            c.events.clear();
            send(peer, vxm::encodeView(view_), false);
        }
    }

    std::map<ENetPeer*, Client> clients_;
    double carried_ = 0.0;
    uint64_t steps_ = 0;
    uint32_t levelsSent_ = 0;
    vxm::PlayerView view_;
};

}  // namespace loopback
