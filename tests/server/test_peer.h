#pragma once
// A game client as the server meets it, written for the tests: an ENet host of one peer that asks
// for its cookie on its own socket, connects with the cookie, speaks the game messages through the
// project's codec, and keeps everything it receives. Every wait is bounded by a deadline; a pump
// runs between tries, so the same peer serves an in-process Server (the pump ticks it) and the
// real program (the pump does nothing).
#include <enet/enet.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "session/enet_glue.h"
#include "session/protocol.h"
#include "session/view_codec.h"

namespace server_test {

using Clock = std::chrono::steady_clock;
using Pump = std::function<void()>;

inline const Pump kNoPump = [] {};

struct Received {
    uint8_t channel = 0;
    std::vector<uint8_t> bytes;
    Clock::time_point at;

    uint8_t type() const { return bytes.empty() ? 0 : bytes[0]; }
    vxm::ByteReader reader() const { return vxm::ByteReader(bytes.data(), bytes.size()); }
};

inline ENetAddress loopback(uint16_t port, const char* ip = "127.0.0.1") {
    ENetAddress address{};
    enet_address_set_host_ip(&address, ip);
    address.port = port;
    return address;
}

class TestPeer {
public:
    // bindIp: the loopback address the peer sends from. The server takes at most 16 peers from one
    // address, so crowds spread over 127.0.0.2, 127.0.0.3 and so on.
    explicit TestPeer(const char* bindIp = "127.0.0.1") {
        vxm::enetAcquire();
        ENetAddress local = loopback(0, bindIp);
        host = enet_host_create(&local, 1, vxm::kChannelCount, 0, 0);
    }
    ~TestPeer() {
        if (host != nullptr) enet_host_destroy(host);
        vxm::enetRelease();
    }
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    // Runs pump and services this peer until done() holds or the time is up.
    template <typename Done>
    bool waitFor(Done done, const Pump& pump, double seconds = 5.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (done()) return true;
            if (Clock::now() >= deadline) return false;
            pump();
            service(1);
        }
    }

    // The cookie exchange on the host's own socket, before any ENet traffic: the request is sent
    // again every 0.5 s until an answer with our nonce arrives.
    std::optional<uint32_t> requestCookie(uint16_t port, const Pump& pump, uint32_t nonce = 0x1234abcd,
                                          double seconds = 5.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        auto nextSend = Clock::now();
        while (Clock::now() < deadline) {
            if (Clock::now() >= nextSend) {
                sendCookieRequest(port, nonce);
                nextSend = Clock::now() + std::chrono::milliseconds(500);
            }
            pump();
            if (const std::optional<uint32_t> cookie = takeCookieAnswer(port, nonce)) return cookie;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

    void sendCookieRequest(uint16_t port, uint32_t nonce) {
        const ENetAddress server = loopback(port);
        vxm::CookieDatagram request = vxm::encodeCookieRequest(nonce);
        ENetBuffer buffer;
        buffer.data = request.data();
        buffer.dataLength = request.size();
        enet_socket_send(host->socket, &server, &buffer, 1);
    }

    // Reads what waits on the socket; the cookie once an answer from the port with our nonce came.
    std::optional<uint32_t> takeCookieAnswer(uint16_t port, uint32_t nonce) {
        for (;;) {
            uint8_t bytes[64];
            ENetBuffer buffer;
            buffer.data = bytes;
            buffer.dataLength = sizeof bytes;
            ENetAddress from{};
            const int n = enet_socket_receive(host->socket, &from, &buffer, 1);
            if (n <= 0) return std::nullopt;
            uint32_t answeredNonce = 0;
            uint32_t cookie = 0;
            if (from.port == port && vxm::decodeCookieAnswer(bytes, static_cast<size_t>(n), answeredNonce, cookie) &&
                answeredNonce == nonce) {
                return cookie;
            }
        }
    }

    // ENet connect with the given connect data; true once connected.
    bool connect(uint16_t port, uint32_t data, const Pump& pump, double seconds = 5.0) {
        if (!startConnect(port, data)) return false;
        return waitFor([this] { return connected; }, pump, seconds);
    }

    bool startConnect(uint16_t port, uint32_t data) {
        const ENetAddress server = loopback(port);
        peer = enet_host_connect(host, &server, vxm::kChannelCount, data);
        return peer != nullptr;
    }

    void send(const std::vector<uint8_t>& bytes, bool reliable = true) {
        vxm::sendMessage(peer, reliable ? vxm::kReliableChannel : vxm::kUnreliableChannel, bytes, reliable);
        enet_host_flush(host);
    }

    void hello(const std::string& name, uint8_t role = 0, std::string version = std::string(vxm::kGameVersion),
               uint16_t protocol = vxm::kProtocolVersion) {
        vxm::HelloMessage m;
        m.protocol = protocol;
        m.name = name;
        m.role = role;
        m.version = std::move(version);
        send(vxm::encodeHello(m));
    }

    // Cookie, connect and hello; true once the welcome is in.
    bool join(uint16_t port, const std::string& name, const Pump& pump, uint8_t role = 0) {
        const std::optional<uint32_t> cookie = requestCookie(port, pump);
        if (!cookie || !connect(port, *cookie, pump)) return false;
        hello(name, role);
        return waitFor([this] { return welcome().has_value(); }, pump);
    }

    void service(uint32_t waitMs = 0) {
        if (host == nullptr) return;
        ENetEvent event;
        int result = enet_host_service(host, &event, waitMs);
        while (result > 0) {
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: connected = true; break;
            case ENET_EVENT_TYPE_DISCONNECT:
                disconnected = true;
                disconnectData = event.data;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                bytesReceived += event.packet->dataLength;
                if (event.packet->dataLength > 0) {
                    ++counts[event.packet->data[0]];
                    lastAt[event.packet->data[0]] = Clock::now();
                }
                if (keepInbox) {
                    inbox.push_back(Received{event.channelID,
                                             std::vector<uint8_t>(event.packet->data,
                                                                  event.packet->data + event.packet->dataLength),
                                             Clock::now()});
                }
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE: break;
            }
            result = enet_host_service(host, &event, 0);
        }
    }

    size_t count(vxm::MessageType type) const {
        size_t n = 0;
        for (const Received& r : inbox) n += r.type() == static_cast<uint8_t>(type) ? 1 : 0;
        return n;
    }
    const Received* last(vxm::MessageType type) const {
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it) {
            if (it->type() == static_cast<uint8_t>(type)) return &*it;
        }
        return nullptr;
    }

    // The newest message of a type, decoded; none when there is none or it does not decode.
    template <typename M, bool (*Decode)(vxm::ByteReader&, M&)>
    std::optional<M> lastAs(vxm::MessageType type) const {
        const Received* r = last(type);
        if (r == nullptr) return std::nullopt;
        vxm::ByteReader reader = r->reader();
        M m;
        if (!Decode(reader, m)) return std::nullopt;
        return m;
    }
    std::optional<vxm::WelcomeMessage> welcome() const {
        return lastAs<vxm::WelcomeMessage, vxm::decodeWelcome>(vxm::MessageType::Welcome);
    }
    std::optional<vxm::RejectMessage> reject() const {
        return lastAs<vxm::RejectMessage, vxm::decodeReject>(vxm::MessageType::Reject);
    }
    std::optional<vxm::RosterMessage> roster() const {
        return lastAs<vxm::RosterMessage, vxm::decodeRoster>(vxm::MessageType::Roster);
    }
    std::optional<vxm::NoticeMessage> notice() const {
        return lastAs<vxm::NoticeMessage, vxm::decodeNotice>(vxm::MessageType::Notice);
    }
    std::optional<vxm::LevelMessage> level() const {
        return lastAs<vxm::LevelMessage, vxm::decodeLevel>(vxm::MessageType::Level);
    }
    // Every view received so far, decoded, in arrival order.
    std::vector<vxm::PlayerView> views() const {
        std::vector<vxm::PlayerView> out;
        for (const Received& r : inbox) {
            if (r.type() != static_cast<uint8_t>(vxm::MessageType::View)) continue;
            vxm::ByteReader reader = r.reader();
            vxm::PlayerView v;
            if (vxm::decodeView(reader, v)) out.push_back(std::move(v));
        }
        return out;
    }

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnected = false;
    uint32_t disconnectData = 0xFFFFFFFF;
    // A long run counts what arrives instead of keeping it.
    bool keepInbox = true;
    std::vector<Received> inbox;
    std::array<uint64_t, 256> counts{};          // messages received, by type byte
    std::array<Clock::time_point, 256> lastAt{};  // when the last of each type arrived
    uint64_t bytesReceived = 0;
};

}  // namespace server_test
