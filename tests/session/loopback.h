#pragma once
// Loopback network pieces for the online session's tests: a raw UDP socket, an ENet host that
// plays the server's side of the connection (cookie exchange, connect check, messages), and a
// UDP relay that loses, delays and rewrites datagrams. Everything binds 127.0.0.1 on a free port
// and is driven by the test's own loop; nothing here starts a thread.
#include <enet/enet.h>
#include <enet/protocol.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/random.h"
#include "session/enet_glue.h"
#include "session/protocol.h"

namespace loopback {

inline double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline ENetAddress localAddress(uint16_t port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    return a;
}

// A plain non-blocking UDP socket bound to 127.0.0.1 on a free port.
class UdpSocket {
public:
    UdpSocket() {
        vxm::enetAcquire();
        socket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress a = localAddress(0);
        enet_socket_bind(socket_, &a);
        enet_socket_set_option(socket_, ENET_SOCKOPT_NONBLOCK, 1);
        enet_socket_get_address(socket_, &address_);
    }
    ~UdpSocket() {
        enet_socket_destroy(socket_);
        vxm::enetRelease();
    }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    uint16_t port() const { return address_.port; }

    void sendTo(const ENetAddress& to, const void* data, size_t size) {
        ENetBuffer b;
        b.data = const_cast<void*>(data);
        b.dataLength = size;
        enet_socket_send(socket_, &to, &b, 1);
    }
    void sendTo(const ENetAddress& to, const std::vector<uint8_t>& bytes) { sendTo(to, bytes.data(), bytes.size()); }

    // One waiting datagram, or false when none is there.
    bool receive(std::vector<uint8_t>& out, ENetAddress& from) {
        out.resize(65536);
        ENetBuffer b;
        b.data = out.data();
        b.dataLength = out.size();
        const int n = enet_socket_receive(socket_, &from, &b, 1);
        if (n <= 0) {
            out.clear();
            return false;
        }
        out.resize(static_cast<size_t>(n));
        return true;
    }

private:
    ENetSocket socket_;
    ENetAddress address_{};
};

// The cookie a TestServer hands out for an address: any fixed function of it will do.
inline uint32_t testCookie(const ENetAddress& a) { return 0x5EC0FFEEu ^ a.host ^ (static_cast<uint32_t>(a.port) << 7); }

// The server's side of the connection, on an ENet host with the server's limits. It answers
// cookie asks from its intercept (unless told not to) and admits a CONNECT only with the right
// cookie; it keeps what arrives for the test to look at.
class TestServer {
public:
    struct Received {
        uint8_t channel = 0;
        std::vector<uint8_t> bytes;
    };

    explicit TestServer(size_t peers = 4, uint16_t port = 0) {
        vxm::enetAcquire();
        ENetAddress a = localAddress(port);
        host_ = enet_host_create(&a, peers, vxm::kChannelCount, 0, 0);
        host_->maximumPacketSize = vxm::kMaxPacketBytes;
        host_->intercept = &TestServer::intercept;
        enet_socket_get_address(host_->socket, &address_);
    }
    ~TestServer() {
        enet_host_destroy(host_);
        vxm::enetRelease();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    uint16_t port() const { return address_.port; }
    ENetHost* host() { return host_; }

    bool answerCookies = true;
    int cookieAsks = 0;
    int refusedConnects = 0;      // CONNECTs with a wrong cookie, dropped
    ENetPeer* client = nullptr;   // the last admitted connection
    std::vector<Received> received;
    std::vector<uint32_t> disconnects;  // data of every DISCONNECT event seen
    // Called for every admitted CONNECT and every received packet, after it was recorded.
    std::function<void(ENetPeer*)> onConnect;
    std::function<void(ENetPeer*, const Received&)> onReceive;
    std::function<void(ENetPeer*)> onDisconnect;

    // Services the host once, waiting up to waitMs for the first event.
    void service(uint32_t waitMs = 0) {
        current_ = this;
        ENetEvent event;
        int result = enet_host_service(host_, &event, waitMs);
        while (result > 0) {
            handle(event);
            result = enet_host_service(host_, &event, 0);
        }
        current_ = nullptr;
    }

    void send(const std::vector<uint8_t>& message, bool reliable = true) { send(client, message, reliable); }
    void send(ENetPeer* peer, const std::vector<uint8_t>& message, bool reliable) {
        vxm::sendMessage(peer, reliable ? vxm::kReliableChannel : vxm::kUnreliableChannel, message, reliable);
        enet_host_flush(host_);
    }

    // The first received message of this type, or nullptr.
    const Received* first(vxm::MessageType type) const {
        for (const Received& r : received) {
            if (!r.bytes.empty() && r.bytes[0] == static_cast<uint8_t>(type)) return &r;
        }
        return nullptr;
    }
    int count(vxm::MessageType type) const {
        int n = 0;
        for (const Received& r : received) n += !r.bytes.empty() && r.bytes[0] == static_cast<uint8_t>(type);
        return n;
    }

private:
    static int intercept(ENetHost* host, ENetEvent*) {
        TestServer* self = current_;
        uint32_t nonce = 0;
        if (self == nullptr || !vxm::decodeCookieRequest(host->receivedData, host->receivedDataLength, nonce)) return 0;
        self->cookieAsks += 1;
        if (self->answerCookies) {
            const vxm::CookieDatagram answer = vxm::encodeCookieAnswer(nonce, testCookie(host->receivedAddress));
            ENetBuffer b;
            b.data = const_cast<uint8_t*>(answer.data());
            b.dataLength = answer.size();
            enet_socket_send(host->socket, &host->receivedAddress, &b, 1);
        }
        return 1;
    }

    void handle(ENetEvent& event) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (event.data != testCookie(event.peer->address)) {
                refusedConnects += 1;
                enet_peer_reset(event.peer);
                return;
            }
            client = event.peer;
            if (onConnect) onConnect(event.peer);
            return;
        case ENET_EVENT_TYPE_RECEIVE: {
            Received r;
            r.channel = event.channelID;
            r.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            received.push_back(r);
            if (onReceive) onReceive(event.peer, received.back());
            return;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            disconnects.push_back(event.data);
            if (event.peer == client) client = nullptr;
            if (onDisconnect) onDisconnect(event.peer);
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
        }
    }

    static inline thread_local TestServer* current_ = nullptr;
    ENetHost* host_ = nullptr;
    ENetAddress address_{};
};

// Calls each game message carried whole in one ENet datagram: the payload of every reliable send
// command (the server's reliable messages and the client's hello go out that way while they fit
// one datagram). The callback may rewrite the bytes in place, keeping their length. Datagrams
// that ENet compressed are left alone.
inline void forEachReliableMessage(std::vector<uint8_t>& datagram, const std::function<void(uint8_t*, size_t)>& f) {
    if (datagram.size() < 2) return;
    const uint16_t peerId = static_cast<uint16_t>((datagram[0] << 8) | datagram[1]);
    if (peerId & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return;
    size_t pos = (peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    while (pos + sizeof(ENetProtocolCommandHeader) <= datagram.size()) {
        const uint8_t command = datagram[pos] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t size = enet_protocol_command_size(command);
        if (size == 0 || pos + size > datagram.size()) return;
        size_t data = 0;
        auto u16At = [&](size_t offset) {
            return static_cast<size_t>((datagram[pos + offset] << 8) | datagram[pos + offset + 1]);
        };
        switch (command) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            data = u16At(offsetof(ENetProtocolSendReliable, dataLength));
            if (pos + size + data <= datagram.size()) f(datagram.data() + pos + size, data);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            data = u16At(offsetof(ENetProtocolSendUnreliable, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            data = u16At(offsetof(ENetProtocolSendUnsequenced, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            data = u16At(offsetof(ENetProtocolSendFragment, dataLength));
            break;
        default:
            break;
        }
        pos += size + data;
    }
}

// A UDP relay between one client and a server, standing in for a poor network: each datagram is
// lost with a probability and otherwise delivered after a delay, in each direction, and may be
// rewritten on the way. The client talks to the relay's port; the server sees the relay's
// second socket. Losses are drawn from a seeded generator, so a run loses the same datagrams.
class LossyRelay {
public:
    struct Direction {
        double loss = 0.0;     // probability of losing a datagram
        double delay = 0.0;    // seconds
        double jitter = 0.0;   // up to this much more, seconds (order is kept)
        std::function<void(std::vector<uint8_t>&)> rewrite;
    };

    LossyRelay(uint16_t serverPort, uint64_t seed) : server_(localAddress(serverPort)) { rng_.seed(seed, 7); }

    uint16_t port() const { return front_.port(); }
    Direction toServer;
    Direction toClient;
    uint64_t forwarded = 0;
    uint64_t lost = 0;

    // Moves every waiting datagram into its queue and sends every one that is due.
    void pump() {
        const double now = nowSeconds();
        std::vector<uint8_t> bytes;
        ENetAddress from{};
        while (front_.receive(bytes, from)) {
            client_ = from;
            haveClient_ = true;
            queue(toServerQueue_, toServer, bytes, now);
        }
        while (back_.receive(bytes, from)) queue(toClientQueue_, toClient, bytes, now);
        deliver(toServerQueue_, back_, server_, now);
        if (haveClient_) deliver(toClientQueue_, front_, client_, now);
    }

private:
    struct Pending {
        double due;
        std::vector<uint8_t> bytes;
    };

    void queue(std::deque<Pending>& q, Direction& d, std::vector<uint8_t>& bytes, double now) {
        if (static_cast<double>(rng_.nextFloat(0.0f, 1.0f)) < d.loss) {
            lost += 1;
            return;
        }
        if (d.rewrite) d.rewrite(bytes);
        double due = now + d.delay + d.jitter * static_cast<double>(rng_.nextFloat(0.0f, 1.0f));
        if (!q.empty() && due < q.back().due) due = q.back().due;
        q.push_back(Pending{due, bytes});
    }

    void deliver(std::deque<Pending>& q, UdpSocket& via, const ENetAddress& to, double now) {
        while (!q.empty() && q.front().due <= now) {
            via.sendTo(to, q.front().bytes);
            forwarded += 1;
            q.pop_front();
        }
    }

    UdpSocket front_;  // the client's side
    UdpSocket back_;   // the server's side
    ENetAddress server_;
    ENetAddress client_{};
    bool haveClient_ = false;
    Pcg32 rng_;
    std::deque<Pending> toServerQueue_;
    std::deque<Pending> toClientQueue_;
};

}  // namespace loopback
