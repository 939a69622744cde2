#pragma once
// What every piece of the HUD and the panels shares: the interface scale, the frame's window size,
// pointer and clock in one record, the text formatting helpers, the meter bar and the crown.
#include <cstdint>
#include <string>

#include "game/vecmath.h"
#include "render/color.h"
#include "render/draw.h"

struct InputFrame;

// Interface colours shared by the HUD, the panels and the menus.
inline constexpr Color kUiText = 0xfff7ede6;
inline constexpr Color kUiMuted = 0xffad978a;
inline constexpr Color kUiGold = 0xff6ad7ff;
inline constexpr Color kUiRed = 0xff4c55f2;
inline constexpr Color kUiAmber = 0xff4cc9f2;
inline constexpr Color kUiShieldBlue = 0xffffe15c;

// The size of every HUD, panel and menu element is a number of points times this.
float uiScaleFor(int32_t windowHeight);
// uiScaleFor the window's height now.
float uiScale();

// What the HUD and the panels read of the window and the pointer, apart so that they can be drawn
// and clicked at any size without one.
struct HudScreen {
    int32_t width = 0;
    int32_t height = 0;
    Vec2 mouse;
    int32_t fps = 0;
    bool leftHeld = false;
    bool leftClicked = false;   // went down this frame
    bool rightClicked = false;  // went down this frame
    bool dropPressed = false;   // the drop key X went down this frame
};
// The platform's window and pointer now.
HudScreen currentHudScreen();
// The platform's window with the pointer and keys of a frame's input.
HudScreen hudScreenFrom(const InputFrame& input);

// One frame of the HUD: the window in points (W, H, and the integers for the layouts that divide
// them), the scale s, the application clock t and the pointer.
struct HudContext {
    int32_t width = 0;
    int32_t height = 0;
    float W = 0.0f;
    float H = 0.0f;
    float s = 1.0f;
    float t = 0.0f;
    HudScreen screen;
};
// The context of a screen at its own scale.
HudContext makeHudContext(const HudScreen& screen, float clock);

// x <= px < x + w and y <= py < y + h: left and top edges inside, right and bottom outside.
bool pointInRect(Vec2 p, const Rect& r);

// A world point on the screen through the camera.
Vec2 worldToScreen(const Camera& camera, Vec2 world);

// printf into a 160-byte buffer: longer texts are cut at 159 bytes.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 1234567 -> "1,234,567".
std::string formatThousands(uint32_t n);

// A bar on a backing two points larger all round, the empty part a dim copy of the colour and a
// light sheen over the top third.
void drawMeterBar(float x, float y, float w, float h, float fraction, Color colour, Color backing);
// The score leader's crown, 10k wide, its band from y + 4k to y + 8k.
void drawCrown(float x, float y, float k, Color colour);
