#pragma once
// The client's side of the connection cookie exchange. Before any ENet connection exists the
// client asks the server for a cookie on the host's own socket, every half second, and connects
// only with the answer. The server keeps nothing per ask, so a spoofed ask costs it nothing; the
// client in turn takes only an answer that comes from the server's own address and port and
// carries the nonce it asked with.
#include <enet/enet.h>

#include <cstdint>
#include <vector>

namespace vxm {

// Seconds between two asks.
inline constexpr double kCookieAskInterval = 0.5;

class PreConnect {
public:
    // Starts asking server over host's socket with the nonce. The host is not owned.
    void start(ENetHost* host, const ENetAddress& server, uint32_t nonce);

    // One round at session time now: reads the datagrams waiting on the socket and, at the first
    // valid answer, stops and starts the ENet connect with its cookie, returning the new peer.
    // Without one it sends the ask when it is due and returns nullptr. After the answer (or
    // before start) it does nothing and returns nullptr.
    ENetPeer* step(double now);

    bool active() const { return host_ != nullptr; }
    uint32_t nonce() const { return nonce_; }

private:
    void stop();

    ENetHost* host_ = nullptr;
    ENetAddress server_{};
    uint32_t nonce_ = 0;
    double nextAsk_ = 0.0;
    // Large enough for any UDP datagram, so that a long one reads as long instead of as a
    // truncation, which this ENet reports like a socket error.
    std::vector<uint8_t> buffer_;
};

}  // namespace vxm
