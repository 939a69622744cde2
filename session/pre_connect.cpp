/*
 * Drives the client's cookie exchange on the ENet host's raw socket. start stores the host,
 * server, nonce and a receive buffer; step is called every frame and reads pending datagrams
 * before sending the next ask. The first matching answer ends the exchange through stop and turns
 * into an ENet connect.
 */
#include "session/pre_connect.h"

#include "session/protocol.h"

namespace vxm {

namespace {

// Datagrams read per round: bounded, so a flood of junk cannot hold the frame.
constexpr int kMaxDatagramsPerStep = 64;
constexpr size_t kLargestDatagram = 65536;

}  // namespace

void PreConnect::start(ENetHost* host, const ENetAddress& server, uint32_t nonce) {
    host_ = host;
    server_ = server;
    nonce_ = nonce;
    // Zero makes the first step send an ask at once.
    nextAsk_ = 0.0;
    buffer_.resize(kLargestDatagram);
}

void PreConnect::stop() {
    host_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
}

ENetPeer* PreConnect::step(double now) {
    if (host_ == nullptr) return nullptr;

    for (int i = 0; i < kMaxDatagramsPerStep; ++i) {
        ENetAddress from{};
        ENetBuffer buffer;
        buffer.data = buffer_.data();
        buffer.dataLength = buffer_.size();
        const int received = enet_socket_receive(host_->socket, &from, &buffer, 1);
        if (received <= 0) break;  // nothing waiting, or a socket error
        // Datagrams from any other address or port are skipped but still count toward the
        // per-round limit.
        if (from.host != server_.host || from.port != server_.port) continue;
        uint32_t nonce = 0;
        uint32_t cookie = 0;
        if (!decodeCookieAnswer(buffer_.data(), static_cast<size_t>(received), nonce, cookie)) continue;
        if (nonce != nonce_) continue;
        // The host is kept aside because stop clears host_ before the connect call needs it.
        ENetHost* host = host_;
        stop();
        // The cookie travels as the connect's data value.
        return enet_host_connect(host, &server_, kChannelCount, cookie);
    }

    if (now >= nextAsk_) {
        const CookieDatagram ask = encodeCookieRequest(nonce_);
        ENetBuffer buffer;
        buffer.data = const_cast<uint8_t*>(ask.data());
        buffer.dataLength = ask.size();
        (void)enet_socket_send(host_->socket, &server_, &buffer, 1);
        nextAsk_ = now + kCookieAskInterval;
    }
    return nullptr;
}

}  // namespace vxm
