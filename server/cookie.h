#pragma once
// The stateless connection cookie. Before its ENet connect a client asks for a cookie with a raw
// 12-byte request and must then connect with that cookie as the connect data. The cookie is a
// keyed hash of the sender's address, port and a ten-second time bucket, so the server keeps no
// state per request, and a sender that cannot receive at the address it claims never gets an ENet
// peer. The key lives only in this process: a restart invalidates every cookie handed out.
#include <enet/enet.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "session/protocol.h"

namespace vxm {

using CookieKey = std::array<uint8_t, 32>;

// The process's key, drawn from the system's random source on the first call (thread-safe).
// Empty (all zero) only when the random source could not be started; see cookieKeyReady.
const CookieKey& cookieKey();
// False when the random source failed and no cookie can be trusted.
bool cookieKeyReady();

// Whole steady-clock seconds / 10.
uint64_t cookieTimeBucket();

// Keyed BLAKE2b (4-byte digest) of the sender's host as ENet holds it (network order in memory,
// written most significant byte first), its port and the bucket, both most significant byte first.
uint32_t connectionCookie(const CookieKey& key, uint32_t host, uint16_t port, uint64_t bucket);

// The 12-byte answer: FF FF 'v' tag, the nonce, the cookie.
CookieDatagram cookieReply(uint8_t tag, uint32_t nonce, uint32_t cookie);

// What the filter does with one received datagram.
enum class CookieVerdict {
    Pass,    // ENet handles it: a datagram of an existing peer, or a connect with a good cookie
    Drop,    // consumed without a word
    Answer,  // a cookie request: send the answer back to the sender
};

// The filter on its own, for a datagram from host:port at a given bucket. A request fills
// `answer`. headerExtra is 4 when the host checks datagrams with a checksum, else 0.
CookieVerdict judgeDatagram(const CookieKey& key, const uint8_t* data, size_t length, uint32_t host, uint16_t port,
                            uint64_t bucket, size_t headerExtra, CookieDatagram& answer);

// ENet's intercept callback: runs judgeDatagram on every datagram the host receives and sends
// answers straight from the host's socket. Never allocates.
int ENET_CALLBACK cookieIntercept(ENetHost* host, ENetEvent* event);

// Draws the key now, so the first datagram does not pay for it, and sets the intercept. False
// (nothing installed) when the random source failed.
bool installCookieIntercept(ENetHost* host);

}  // namespace vxm
