#pragma once
// The party frames down the left side: one per other player in view (tanks first, then healers,
// then DPS, at most nine), with role, name, score, health, shield and energy. The healer's beam
// targeting reads the frame under the pointer.
#include <cstdint>
#include <vector>

#include "client/hud/hud_common.h"
#include "client/hud/hud_state.h"
#include "session/session.h"

struct PartyFrame {
    uint16_t id = 0;
    Rect rect;
};

inline constexpr size_t kMaxPartyFrames = 9;

// Empty unless the view lists more than one player; frame i is (22 s, 124 s + 46 s i, 214 s, 40 s).
std::vector<PartyFrame> layoutPartyFrames(const vxm::Session& session, float s);
// The id of the first frame holding the point (left and top edges inclusive), 0 when none.
uint16_t partyFrameAt(Vec2 point, const vxm::Session& session, float s);
uint16_t partyFrameAt(Vec2 point, const vxm::Session& session);

void drawPartyFrames(const HudContext& c, vxm::Session& session, const HudState& hud);
