#pragma once
// The in-game HUD, drawn over the world on the Playing, Pause and Debug screens. Immediate mode:
// every element is recomputed from the session's queries and the HudState each frame, in screen
// points scaled by uiScale.
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/hud_state.h"
#include "render/draw.h"
#include "session/session.h"

// The size of every HUD, panel and menu element is a number of points times this.
float uiScaleFor(int32_t windowHeight);
// uiScaleFor the window's height now.
float uiScale();

// printf into a 160-byte buffer: longer texts are cut at 159 bytes.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 1234567 -> "1,234,567".
std::string formatThousands(uint32_t n);

// A bar on a backing two points larger all round, the empty part a dim copy of the colour and a
// light sheen over the top third.
void drawMeterBar(float x, float y, float w, float h, float fraction, Color colour, Color backing);
// The score leader's crown, 10k wide, its band from y + 4k to y + 8k.
void drawCrown(float x, float y, float k, Color colour);

// What the HUD reads of the window, apart so that it can be drawn at any size without one.
struct HudScreen {
    int32_t width = 0;
    int32_t height = 0;
    Vec2 mouse;
    int32_t fps = 0;
};
HudScreen currentHudScreen();

// visitedRooms: one byte per room of the level, non-zero once the player has been in it.
// clock: the application's seconds, for pulses and blinks.
void drawHud(vxm::Session& session, HudState& hud, const std::vector<uint8_t>& visitedRooms, const Camera& camera,
             float clock);
void drawHudOn(const HudScreen& screen, vxm::Session& session, HudState& hud, const std::vector<uint8_t>& visitedRooms,
               const Camera& camera, float clock);
