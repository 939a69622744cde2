#pragma once
// The in-game HUD, drawn over the world on the Playing, Pause and Debug screens. Immediate mode:
// every element is recomputed from the session's queries and the HudState each frame, in screen
// points scaled by uiScale. The pieces live beside it: the action bar, the powerup choice, the
// minimap, the party frames, the standings and the shutdown banner.
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/hud_common.h"
#include "client/hud/hud_state.h"
#include "render/draw.h"
#include "session/session.h"

// visitedRooms: one byte per room of the level, non-zero once the player has been in it.
// clock: the application's seconds, for pulses and blinks.
void drawHud(vxm::Session& session, HudState& hud, const std::vector<uint8_t>& visitedRooms, const Camera& camera,
             float clock);
void drawHudOn(const HudScreen& screen, vxm::Session& session, HudState& hud, const std::vector<uint8_t>& visitedRooms,
               const Camera& camera, float clock);
