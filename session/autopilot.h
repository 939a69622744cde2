#pragma once
// The bot that can play the client's own player: the title demo behind the menus and the --demo
// option. It sees exactly what a player sees (the PlayerView and the level's TileMap) and gives
// one PlayerInput per call: it walks toward the boss room along a flow field, detours to pickups
// it needs, fights what it can see while circling, dodges shots, keeps clear of mines and shoots
// them, dashes out of crowds and uses its class ability. The same view, map and state always give
// the same input.
#include <cstdint>

#include "game/input.h"
#include "game/tilemap.h"
#include "session/flow_field.h"
#include "session/player_view.h"
#include "session/session.h"

namespace vxm {

// One bot's memory between calls. A default-constructed state is a new bot.
struct BotState {
    FlowField field;
    uint32_t levelCounter = 0;   // levels-started counter the field was built for
    int32_t rebuildCounter = 0;  // uses of the field since its last build
    float strafeSign = 1.0f;     // the side the bot circles to
    int32_t strafeTimer = 0;     // calls until the strafe sign flips
    uint32_t callCounter = 0;
    uint16_t pickupTarget = 0;   // pickup being walked to, 0 none
    uint16_t ignoredPickup = 0;  // a pickup the bot gave up on
    int32_t chaseCount = 0;      // calls spent on the current pickup target
};

// One input for the view's player: sequence 0, aim distance 0, beam target 0.
PlayerInput botInput(BotState& state, const TileMap& map, const PlayerView& view);

// The frame controls that carry a bot's input through a session: movement back to -1..1, the aim
// back to radians, the buttons as held flags, the weapon byte as a choice (-1 for none).
ControlState botControls(const PlayerInput& input);

}  // namespace vxm
