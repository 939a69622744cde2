#include "server/cookie.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using vxm::connectionCookie;
using vxm::CookieDatagram;
using vxm::CookieKey;
using vxm::CookieVerdict;
using vxm::judgeDatagram;

namespace {

constexpr uint32_t kHost = 0x0100007F;  // 127.0.0.1 as ENet holds it on a little-endian machine
constexpr uint16_t kPort = 27960;
constexpr uint64_t kBucket = 123456789;

CookieKey testKey() {
    CookieKey key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i);
    return key;
}

// A datagram as an ENet client sends its connect: the no-peer header, optionally with the sent
// time, then the 48-byte CONNECT command whose last four bytes are the connect data.
std::vector<uint8_t> connectDatagram(uint32_t data, bool sentTime = true, uint8_t command = 0x82) {
    std::vector<uint8_t> d;
    const uint16_t word = static_cast<uint16_t>(0x0FFF | (sentTime ? 0x8000 : 0));
    d.push_back(static_cast<uint8_t>(word >> 8));
    d.push_back(static_cast<uint8_t>(word));
    if (sentTime) {
        d.push_back(0x12);
        d.push_back(0x34);
    }
    std::vector<uint8_t> connect(48, 0x5A);
    connect[0] = command;  // the acknowledge flag rides in the top bit
    connect[44] = static_cast<uint8_t>(data >> 24);
    connect[45] = static_cast<uint8_t>(data >> 16);
    connect[46] = static_cast<uint8_t>(data >> 8);
    connect[47] = static_cast<uint8_t>(data);
    d.insert(d.end(), connect.begin(), connect.end());
    return d;
}

CookieVerdict judge(const std::vector<uint8_t>& d, uint64_t bucket = kBucket, size_t extra = 0,
                    uint16_t port = kPort) {
    CookieDatagram answer{};
    return judgeDatagram(testKey(), d.data(), d.size(), kHost, port, bucket, extra, answer);
}

}  // namespace

TEST(ConnectionCookie, KeyedBlake2bOfAddressPortAndBucket) {
    // Computed independently with Python's hashlib.blake2b(message, digest_size=4, key=bytes(range(32)))
    // over 01 00 00 7f | 6d 38 | 00 00 00 00 07 5b cd 15.
    EXPECT_EQ(connectionCookie(testKey(), kHost, kPort, kBucket), 0x8f758a1au);
    EXPECT_NE(connectionCookie(testKey(), kHost, kPort + 1, kBucket), 0x8f758a1au);
    EXPECT_NE(connectionCookie(testKey(), kHost + 1, kPort, kBucket), 0x8f758a1au);
    EXPECT_NE(connectionCookie(testKey(), kHost, kPort, kBucket + 1), 0x8f758a1au);
    CookieKey other = testKey();
    other[31] ^= 1;
    EXPECT_NE(connectionCookie(other, kHost, kPort, kBucket), 0x8f758a1au);
}

TEST(ConnectionCookie, ProcessKeyIsDrawnOnceAndNotZero) {
    ASSERT_TRUE(vxm::cookieKeyReady());
    const CookieKey& a = vxm::cookieKey();
    EXPECT_EQ(&a, &vxm::cookieKey());
    EXPECT_NE(a, CookieKey{});
}

TEST(ConnectionCookie, RequestIsAnsweredWithTheNonceAndTheSendersCookie) {
    const CookieDatagram request = vxm::encodeCookieRequest(0xDEADBEEF);
    for (const uint16_t port : {kPort, uint16_t{40000}}) {
        CookieDatagram answer{};
        ASSERT_EQ(judgeDatagram(testKey(), request.data(), request.size(), kHost, port, kBucket, 0, answer),
                  CookieVerdict::Answer);
        uint32_t nonce = 0;
        uint32_t cookie = 0;
        ASSERT_TRUE(vxm::decodeCookieAnswer(answer.data(), answer.size(), nonce, cookie));
        EXPECT_EQ(nonce, 0xDEADBEEFu);
        EXPECT_EQ(cookie, connectionCookie(testKey(), kHost, port, kBucket)) << port;
    }
    // The request's last four bytes are not looked at.
    CookieDatagram odd = request;
    odd[11] = 7;
    CookieDatagram answer{};
    EXPECT_EQ(judgeDatagram(testKey(), odd.data(), odd.size(), kHost, kPort, kBucket, 0, answer),
              CookieVerdict::Answer);
}

TEST(ConnectionCookie, ConnectPassesOnlyWithACookieOfThisOrThePreviousBucket) {
    const auto cookieAt = [](uint64_t bucket) { return connectionCookie(testKey(), kHost, kPort, bucket); };
    EXPECT_EQ(judge(connectDatagram(cookieAt(kBucket))), CookieVerdict::Pass);
    EXPECT_EQ(judge(connectDatagram(cookieAt(kBucket - 1))), CookieVerdict::Pass);
    EXPECT_EQ(judge(connectDatagram(cookieAt(kBucket - 2))), CookieVerdict::Drop);
    EXPECT_EQ(judge(connectDatagram(cookieAt(kBucket + 1))), CookieVerdict::Drop);
    EXPECT_EQ(judge(connectDatagram(0)), CookieVerdict::Drop);
    // Another port's cookie is not this port's.
    EXPECT_EQ(judge(connectDatagram(cookieAt(kBucket)), kBucket, 0, kPort + 1), CookieVerdict::Drop);
    // In bucket 0 there is no previous bucket to accept.
    EXPECT_EQ(judge(connectDatagram(cookieAt(0)), 0), CookieVerdict::Pass);
    EXPECT_EQ(judge(connectDatagram(cookieAt(static_cast<uint64_t>(-1))), 0), CookieVerdict::Drop);
}

TEST(ConnectionCookie, FilterReadsTheEnetHeader) {
    const uint32_t good = connectionCookie(testKey(), kHost, kPort, kBucket);
    // Without the sent time the command starts two bytes in instead of four.
    EXPECT_EQ(judge(connectDatagram(good, false)), CookieVerdict::Pass);
    // A host with checksums has four more header bytes; the same datagram then reads shifted.
    std::vector<uint8_t> withChecksum = connectDatagram(good);
    withChecksum.insert(withChecksum.begin() + 4, 4, 0);
    EXPECT_EQ(judge(withChecksum, kBucket, 4), CookieVerdict::Pass);
    EXPECT_EQ(judge(connectDatagram(good), kBucket, 4), CookieVerdict::Drop);

    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        CookieVerdict verdict;
    };
    std::vector<uint8_t> compressed = connectDatagram(good);
    compressed[0] |= 0x40;
    std::vector<uint8_t> shortConnect = connectDatagram(good);
    shortConnect.pop_back();
    std::vector<uint8_t> existingPeer = {0x80, 0x05, 1, 2};  // peer 5, sent time, then anything
    std::vector<uint8_t> notVq = {0xFF, 0xFF, 'v', 'c', 0, 0, 0, 1, 0, 0, 0, 0};
    const Case cases[] = {
        {"empty", {}, CookieVerdict::Drop},
        {"one byte", {0x00}, CookieVerdict::Drop},
        {"existing peer", existingPeer, CookieVerdict::Pass},
        {"existing peer with session bits", {0xB0, 0x00}, CookieVerdict::Pass},
        {"compressed connect", compressed, CookieVerdict::Drop},
        {"connect a byte short", shortConnect, CookieVerdict::Drop},
        {"no-peer command other than connect", connectDatagram(good, true, 0x86), CookieVerdict::Drop},
        // FF FF reads as a compressed no-peer header.
        {"FF FF but not a request", notVq, CookieVerdict::Drop},
    };
    for (const Case& c : cases) EXPECT_EQ(judge(c.datagram), c.verdict) << c.what;
}
