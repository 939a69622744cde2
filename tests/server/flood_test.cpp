// A flood of cookie requests, junk and connects with bad cookies costs the server no allocation:
// every such datagram is answered or dropped before ENet makes anything for it. Both allocators
// are counted, C++'s operator new and ENet's own (through its callbacks). Left out of the
// sanitizer build, whose allocator must stay in place for the rest of the test program.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "live_server.h"

#if !VEXMOR_SANITIZED

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

__attribute__((noinline)) void* countedMalloc(size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
}  // namespace

// Kept out of line: when GCC inlines the malloc and free behind operator new and delete into one
// caller, it takes the pair for a mismatched one and warns.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* p = countedMalloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Flood = server_test::LiveServer;

// ENet takes its allocator once, before its first start in this process; the counting one
// forwards to malloc and counts only while a test asks.
const bool kEnetCounts = [] {
    ENetCallbacks callbacks{};
    callbacks.malloc = countedMalloc;
    callbacks.free = std::free;
    callbacks.no_memory = std::abort;
    return enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
}();

std::vector<uint8_t> noPeerConnect(uint32_t data) {
    std::vector<uint8_t> d = {0x8F, 0xFF, 0x12, 0x34};
    std::vector<uint8_t> connect(48, 0);
    connect[0] = 0x82;
    for (int i = 0; i < 4; ++i) connect[44 + i] = static_cast<uint8_t>(data >> (24 - 8 * i));
    d.insert(d.end(), connect.begin(), connect.end());
    return d;
}

}  // namespace

TEST_F(Flood, RequestsJunkAndBadConnectsAllocateNothing) {
    ASSERT_TRUE(kEnetCounts);
    startServer();
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int buffer = 8 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ASSERT_EQ(::setsockopt(server->host()->socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);

    std::vector<std::vector<uint8_t>> datagrams;
    std::mt19937 random(99);
    for (int i = 0; i < 200; ++i) {
        const vxm::CookieDatagram request = vxm::encodeCookieRequest(static_cast<uint32_t>(i));
        datagrams.emplace_back(request.begin(), request.end());
        datagrams.push_back(noPeerConnect(static_cast<uint32_t>(random())));
        std::vector<uint8_t> junk(2 + random() % 1200);
        for (uint8_t& b : junk) b = static_cast<uint8_t>(random());
        if (i % 2 == 0) {
            junk[0] |= 0x0F;  // the no-peer id: judged by the cookie filter
            junk[1] = 0xFF;
        } else {
            junk[0] &= 0xF0;  // a peer id nobody holds: handed to ENet, which finds no peer
        }
        datagrams.push_back(junk);
    }
    datagrams.push_back(std::vector<uint8_t>(6000, 0xAB));  // larger than ENet reads

    gAllocations = 0;
    gCounting = true;
    for (const std::vector<uint8_t>& d : datagrams) {
        ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    for (int i = 0; i < 200; ++i) server->service(1);
    gCounting = false;
    ::close(fd);

    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_TRUE(server->connections().empty());
    EXPECT_GT(server->host()->totalReceivedPackets, 500u);
    // And the server still lets a real client in.
    server_test::TestPeer peer;
    EXPECT_TRUE(peer.join(port, "after", serviceOnly()));
}

#endif
