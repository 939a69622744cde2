/*
 * Counts ENet users process-wide so that ENet is initialised and deinitialised once, and wraps the
 * sending of a packet.
 */
#include "session/enet_glue.h"

#include <atomic>

namespace vxm {

namespace {
std::atomic<int32_t> gEnetUsers{0};
}  // namespace

void enetAcquire() {
    // fetch_add returns the previous count, so only the step from 0 to 1 initialises ENet.
    if (gEnetUsers.fetch_add(1) == 0) {
        (void)enet_initialize();
    }
}

void enetRelease() {
    // Only the release that brings the count from 1 to 0 deinitialises ENet.
    if (gEnetUsers.fetch_sub(1) == 1) {
        enet_deinitialize();
    }
}

int32_t enetUsers() { return gEnetUsers.load(); }

bool sendMessage(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& message, bool reliable) {
    if (peer == nullptr || message.empty()) return false;
    ENetPacket* packet = enet_packet_create(message.data(), message.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (packet == nullptr) return false;
    // ENet takes ownership of the packet only when the send succeeds; on failure the packet is
    // still ours and is freed here.
    if (enet_peer_send(peer, channel, packet) < 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

}  // namespace vxm
