#include "session/enet_glue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using vxm::enetAcquire;
using vxm::enetRelease;
using vxm::enetUsers;
using vxm::sendMessage;

namespace {

// A listening host and a client connected to it over 127.0.0.1.
class LoopbackPair : public ::testing::Test {
protected:
    void SetUp() override {
        // Acquired before any ASSERT below. gtest runs TearDown even when SetUp stops on a failed
        // assertion, so the enetRelease there stays paired with this call.
        enetAcquire();
        ENetAddress address{};
        ASSERT_EQ(enet_address_set_host_ip(&address, "127.0.0.1"), 0);
        address.port = 0;  // any free port
        server_ = enet_host_create(&address, 4, 2, 0, 0);
        ASSERT_NE(server_, nullptr);
        // Port 0 was requested, so the port actually chosen has to be read back from the socket.
        ENetAddress bound{};
        ASSERT_EQ(enet_socket_get_address(server_->socket, &bound), 0);
        client_ = enet_host_create(nullptr, 1, 2, 0, 0);
        ASSERT_NE(client_, nullptr);
        // Only the port is taken from the socket's address; the host part is set to loopback again
        // before connecting.
        ASSERT_EQ(enet_address_set_host_ip(&bound, "127.0.0.1"), 0);
        clientPeer_ = enet_host_connect(client_, &bound, 2, 0);
        ASSERT_NE(clientPeer_, nullptr);
        // At most 200 rounds, each waiting up to 5 ms on the server, so a handshake that never
        // completes ends in the asserts below instead of hanging. The client is serviced every
        // round as well, because its side of the handshake only moves forward when it is serviced.
        for (int i = 0; i < 200 && (serverPeer_ == nullptr || clientPeer_->state != ENET_PEER_STATE_CONNECTED); ++i) {
            ENetEvent event;
            while (enet_host_service(server_, &event, 5) > 0) {
                // On the server, a connect event's peer is the server's own handle for the client.
                if (event.type == ENET_EVENT_TYPE_CONNECT) serverPeer_ = event.peer;
            }
            while (enet_host_service(client_, &event, 0) > 0) {
            }
        }
        ASSERT_NE(serverPeer_, nullptr);
        ASSERT_EQ(clientPeer_->state, ENET_PEER_STATE_CONNECTED);
    }

    // A host may still be null if SetUp stopped before creating it.
    void TearDown() override {
        if (client_ != nullptr) enet_host_destroy(client_);
        if (server_ != nullptr) enet_host_destroy(server_);
        enetRelease();
    }

    // A copy of one received packet's channel, flags and payload, kept after the packet itself is
    // destroyed.
    struct Received {
        uint8_t channel;
        uint32_t flags;
        std::vector<uint8_t> bytes;
    };

    // Services both ends until `count` packets have reached the server (bounded).
    std::vector<Received> receiveOnServer(size_t count) {
        std::vector<Received> got;
        // The same bound as the handshake. The client is serviced first so that the packets it has
        // queued go out before the server waits.
        for (int i = 0; i < 200 && got.size() < count; ++i) {
            ENetEvent event;
            while (enet_host_service(client_, &event, 0) > 0) {
            }
            while (enet_host_service(server_, &event, 5) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    got.push_back({event.channelID, event.packet->flags,
                                   std::vector<uint8_t>(event.packet->data, event.packet->data + event.packet->dataLength)});
                    // The receiver owns each received packet, and the copy in `got` does not
                    // depend on it.
                    enet_packet_destroy(event.packet);
                }
            }
        }
        return got;
    }

    ENetHost* server_ = nullptr;
    ENetHost* client_ = nullptr;
    ENetPeer* clientPeer_ = nullptr;
    ENetPeer* serverPeer_ = nullptr;
};

}  // namespace

// Measured against `before`, so the test holds whatever count other code already has. With two
// acquires and one release, ENet must still be started.
TEST(EnetStartCount, LastReleaseStops) {
    const int32_t before = enetUsers();
    enetAcquire();
    enetAcquire();
    enetRelease();
    EXPECT_EQ(enetUsers(), before + 1);
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);  // still started: hosts can be made
    ASSERT_NE(host, nullptr);
    enet_host_destroy(host);
    enetRelease();
    EXPECT_EQ(enetUsers(), before);
}

TEST_F(LoopbackPair, MessagesArriveWholeOnTheirChannels) {
    const std::vector<uint8_t> small = {16, 1, 2, 3};
    // The bytes follow i * 7 modulo 256, so a fragment that is missing or out of place changes the
    // comparison.
    std::vector<uint8_t> large(5000);  // several datagrams: goes out in fragments
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7);

    ASSERT_TRUE(sendMessage(clientPeer_, 0, small, true));
    ASSERT_TRUE(sendMessage(clientPeer_, 1, large, false));
    const std::vector<Received> got = receiveOnServer(2);
    ASSERT_EQ(got.size(), 2u);
    // Packets on different channels may arrive in either order, so each one is picked by its
    // channel.
    const Received& reliable = got[0].channel == 0 ? got[0] : got[1];
    const Received& unreliable = got[0].channel == 0 ? got[1] : got[0];
    EXPECT_EQ(reliable.channel, 0);
    EXPECT_EQ(reliable.bytes, small);
    // The reliable flag given to sendMessage reaches the receiving side.
    EXPECT_NE(reliable.flags & ENET_PACKET_FLAG_RELIABLE, 0u);
    EXPECT_EQ(unreliable.channel, 1);
    EXPECT_EQ(unreliable.bytes, large);
    EXPECT_EQ(unreliable.flags & ENET_PACKET_FLAG_RELIABLE, 0u);
}

// Four refusals: a null peer, an empty message, a channel past the two the connection has, and a
// peer that is no longer connected.
TEST_F(LoopbackPair, RefusedSendsReportFalseAndLeakNothing) {
    const std::vector<uint8_t> message = {1, 2, 3};
    EXPECT_FALSE(sendMessage(nullptr, 0, message, true));
    EXPECT_FALSE(sendMessage(clientPeer_, 0, {}, true));
    EXPECT_FALSE(sendMessage(clientPeer_, 2, message, true));  // only channels 0 and 1 exist
    // Resets the client's peer locally, which leaves it not connected.
    enet_peer_reset(clientPeer_);
    EXPECT_FALSE(sendMessage(clientPeer_, 0, message, false));  // no longer connected
    // The packet ENet refused is destroyed by sendMessage; AddressSanitizer's leak check covers it.
}
