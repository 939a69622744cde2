#pragma once
// A seam for the bot autopilot, which is being written beside the client: the real header when it
// is in the tree, otherwise the least the client calls, a bot that stands still and aims where it
// already aims. The stand-in goes when the autopilot arrives; nothing else in the client changes
// then.
#include <cmath>
#include <cstdint>

#include "game/input.h"
#include "game/tilemap.h"
#include "session/player_view.h"

#if __has_include("session/autopilot.h")
#include "session/autopilot.h"
#define VEXMOR_HAS_AUTOPILOT 1
#else
namespace vxm {
struct BotState {};
inline PlayerInput botInput(BotState&, const TileMap&, const PlayerView& view) {
    PlayerInput input{};
    input.aim = static_cast<uint16_t>(static_cast<int32_t>(std::lround(view.own.aim / kAimUnit)) & 0xFFFF);
    input.choice = 255;
    return input;
}
}  // namespace vxm
#endif
