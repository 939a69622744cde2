#pragma once
// The process-wide ENet start and the one door through which every game message leaves.
#include <enet/enet.h>

#include <cstdint>
#include <vector>

namespace vxm {

// Counted start and stop of ENet. Every object that owns an ENet host takes one start for its
// lifetime (first thing in its constructor, last thing in its destructor), so hosts made and
// destroyed in any order on any thread start ENet once and stop it after the last user. A failed
// start is not reported here: it shows up as a failed host creation.
void enetAcquire();
void enetRelease();

// The current start count (for tests and diagnostics).
int32_t enetUsers();

// Sends a copy of the message on the channel: reliable, or unreliable but fragmentable (large
// views must still arrive whole or not at all). False with no peer, an empty message, or when ENet
// refuses it; a refused message is lost, not retried. The caller keeps its message vector.
bool sendMessage(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& message, bool reliable);

}  // namespace vxm
