/*
 * Holds the process's cookie key, computes cookies, and applies the filter that sits in front of
 * ENet. connectionCookie serialises the address, port and bucket, then hashes them with the key.
 * judgeDatagram answers raw requests, lets datagrams of existing peers through, and examines only
 * connects sent before a peer exists. cookieIntercept plugs the filter into a host and sends any
 * answer straight from its socket.
 */
#include "server/cookie.h"

#include <sodium.h>

#include <chrono>

namespace vxm {

namespace {

// Offsets into ENet's wire format.
constexpr uint16_t kNoPeerId = 0x0FFF;  // the peer id of a datagram sent before a peer exists
// These two flags sit in the first 16-bit word of an ENet header, whose low 12 bits are the peer
// id.
constexpr uint16_t kCompressedFlag = 1u << 14;
constexpr uint16_t kSentTimeFlag = 1u << 15;
// A connect command is 48 bytes long, with its 32-bit connect data in the last four bytes (44 +
// 4).
constexpr size_t kConnectCommandBytes = 48;
constexpr size_t kConnectDataOffset = 44;
constexpr uint8_t kConnectCommand = 2;

// If sodium_init fails, the key is never drawn and ready stays false.
struct KeyHolder {
    CookieKey key{};
    bool ready = false;

    KeyHolder() {
        if (sodium_init() < 0) return;
        randombytes_buf(key.data(), key.size());
        ready = true;
    }
};

// A function-local static, so the key is drawn exactly once, on first use, even with several
// threads calling.
const KeyHolder& holder() {
    static const KeyHolder h;
    return h;
}

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Writes the low `bytes` bytes of value, most significant first: port 0x1F90 with bytes 2 gives 1F
// 90.
void putBigEndian(uint8_t* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

}  // namespace

const CookieKey& cookieKey() { return holder().key; }

bool cookieKeyReady() { return holder().ready; }

uint64_t cookieTimeBucket() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Each bucket covers ten seconds: a steady clock of 12345 s falls in bucket 1234.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count()) / 10u;
}

uint32_t connectionCookie(const CookieKey& key, uint32_t host, uint16_t port, uint64_t bucket) {
    // Layout: host in bytes 0-3, port in bytes 4-5, bucket in bytes 6-13.
    uint8_t message[14];
    putBigEndian(message, host, 4);
    putBigEndian(message + 4, port, 2);
    putBigEndian(message + 6, bucket, 8);
    uint8_t digest[4];
    crypto_generichash(digest, sizeof digest, message, sizeof message, key.data(), key.size());
    return readBigEndian32(digest);
}

CookieDatagram cookieReply(uint8_t tag, uint32_t nonce, uint32_t cookie) {
    CookieDatagram d{};
    d[0] = 0xFF;
    d[1] = 0xFF;
    d[2] = 'v';
    d[3] = tag;
    putBigEndian(d.data() + 4, nonce, 4);
    putBigEndian(d.data() + 8, cookie, 4);
    return d;
}

CookieVerdict judgeDatagram(const CookieKey& key, const uint8_t* data, size_t length, uint32_t host, uint16_t port,
                            uint64_t bucket, size_t headerExtra, CookieDatagram& answer) {
    uint32_t nonce = 0;
    // Requests are recognised before any ENet parsing, so they never reach ENet.
    if (decodeCookieRequest(data, length, nonce)) {
        answer = cookieReply('c', nonce, connectionCookie(key, host, port, bucket));
        return CookieVerdict::Answer;
    }
    if (length < 2) return CookieVerdict::Drop;
    const uint16_t word = static_cast<uint16_t>((data[0] << 8) | data[1]);
    // A datagram addressed to an existing peer id is left for ENet to judge.
    if ((word & 0x0FFF) != kNoPeerId) return CookieVerdict::Pass;
    // A connect is never compressed; decompressing a stranger's datagram is work we refuse.
    if ((word & kCompressedFlag) != 0) return CookieVerdict::Drop;
    // The header is 2 bytes, plus 2 for a sent time, plus headerExtra. With both, it is 8 bytes,
    // so the datagram must be at least 56 bytes long.
    const size_t header = ((word & kSentTimeFlag) != 0 ? 4 : 2) + headerExtra;
    if (length < header + kConnectCommandBytes) return CookieVerdict::Drop;
    // The low four bits of the command byte hold the command number.
    if ((data[header] & 0x0F) != kConnectCommand) return CookieVerdict::Drop;
    const uint32_t offered = readBigEndian32(data + header + kConnectDataOffset);
    if (offered == connectionCookie(key, host, port, bucket)) return CookieVerdict::Pass;
    // A cookie from late in the previous bucket stays good through this one.
    if (bucket != 0 && offered == connectionCookie(key, host, port, bucket - 1)) return CookieVerdict::Pass;
    return CookieVerdict::Drop;
}

int ENET_CALLBACK cookieIntercept(ENetHost* host, ENetEvent* /*event*/) {
    CookieDatagram answer;
    const size_t headerExtra = host->checksum != nullptr ? 4 : 0;
    const CookieVerdict verdict =
        judgeDatagram(cookieKey(), host->receivedData, host->receivedDataLength, host->receivedAddress.host,
                      host->receivedAddress.port, cookieTimeBucket(), headerExtra, answer);
    switch (verdict) {
    // A return of 0 lets ENet process the datagram; 1 tells it the datagram was consumed.
    case CookieVerdict::Pass: return 0;
    case CookieVerdict::Drop: return 1;
    case CookieVerdict::Answer: {
        ENetBuffer buffer;
        buffer.data = answer.data();
        buffer.dataLength = answer.size();
        // A lost answer costs nothing: the client asks again.
        (void)enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        return 1;
    }
    }
    // Reached only for a value outside the enum, and such a datagram is consumed.
    return 1;
}

bool installCookieIntercept(ENetHost* host) {
    if (!cookieKeyReady()) return false;
    host->intercept = cookieIntercept;
    return true;
}

}  // namespace vxm
