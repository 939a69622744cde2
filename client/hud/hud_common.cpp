/*
 * Builds each frame's HUD record, either from the live platform state or from a recorded input
 * frame, and derives the interface scale from the window height. It also holds the small helpers
 * every HUD piece shares: hit testing, world-to-screen mapping, printf and thousands formatting,
 * and the meter bar and crown shapes. makeHudContext computes s with the same uiScaleFor as
 * uiScale, so a context and a direct uiScale call agree for the same height.
 */
#include "client/hud/hud_common.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "client/input/input_frame.h"
#include "platform/platform.h"

// The scale is the height over 720 with a floor of 0.7, and the width is ignored. For example,
// 1080 gives 1.5, 720 gives 1.0, and 400 gives 0.556, which is raised to 0.7.
float uiScaleFor(int32_t windowHeight) { return std::max(static_cast<float>(windowHeight) / 720.0f, 0.7f); }

float uiScale() { return uiScaleFor(Platform::windowHeight()); }

HudScreen currentHudScreen() {
    HudScreen screen;
    screen.width = Platform::windowWidth();
    screen.height = Platform::windowHeight();
    screen.mouse = Platform::mousePosition();
    screen.fps = Platform::fps();
    screen.leftHeld = Platform::mouseDown(0);
    screen.leftClicked = Platform::mouseClicked(0);
    screen.rightClicked = Platform::mouseClicked(1);
    screen.dropPressed = Platform::keyPressed(key::X);
    return screen;
}

// Only the pointer, buttons and drop key come from the frame, so the HUD sees the same clicks the
// input code handled. The window size and fps are still read from the platform.
HudScreen hudScreenFrom(const InputFrame& input) {
    HudScreen screen;
    screen.width = Platform::windowWidth();
    screen.height = Platform::windowHeight();
    screen.mouse = input.mouse;
    screen.fps = Platform::fps();
    screen.leftHeld = input.mouseDown[0];
    screen.leftClicked = input.mouseClicked[0];
    screen.rightClicked = input.mouseClicked[1];
    screen.dropPressed = input.pressed(key::X);
    return screen;
}

HudContext makeHudContext(const HudScreen& screen, float clock) {
    HudContext c;
    c.width = screen.width;
    c.height = screen.height;
    // Float copies are used for geometry; the integer sizes stay for layouts that divide them
    // evenly.
    c.W = static_cast<float>(screen.width);
    c.H = static_cast<float>(screen.height);
    c.s = uiScaleFor(screen.height);
    c.t = clock;
    c.screen = screen;
    return c;
}

bool pointInRect(Vec2 p, const Rect& r) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// The offset from the camera position is scaled by zoom, then moved to the camera's screen centre,
// so camera.position lands exactly on camera.centre.
Vec2 worldToScreen(const Camera& camera, Vec2 world) {
    return {camera.zoom * (world.x - camera.position.x) + camera.centre.x,
            camera.zoom * (world.y - camera.position.y) + camera.centre.y};
}

std::string formatString(const char* format, ...) {
    char buffer[160];
    va_list args;
    va_start(args, format);
    // A negative result means a formatting error and yields an empty string. A truncated text
    // still returns the cut buffer, since vsnprintf always ends it with a nul.
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return {};
    return buffer;
}

std::string formatThousands(uint32_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before digit i when the digits left, counted from i, are a multiple of 3.
        // For "1234567" (7 digits), commas fall before i = 1 (6 left) and i = 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void drawMeterBar(float x, float y, float w, float h, float fraction, Color colour, Color backing) {
    fillRect(x - 2.0f, y - 2.0f, w + 4.0f, h + 4.0f, backing);
    // The dim track fills the whole width first, then the clamped fill covers it. Fractions
    // outside 0..1 never draw past either end. The sheen is at least one unit tall, even for thin
    // bars.
    fillRect(x, y, w, h, scaleColor(colour, 0.22f));
    const float filled = w * std::clamp(fraction, 0.0f, 1.0f);
    fillRect(x, y, filled, h, colour);
    fillRect(x, y, filled, std::max(h * 0.3f, 1.0f), withAlpha(kWhite, 0.22f));
}

void drawCrown(float x, float y, float k, Color colour) {
    // The band spans y + 4k to y + 8k. Three points rise from it: the outer two reach y, and the
    // middle one peaks at y - k, above the given y.
    fillQuad({x, y + 4.0f * k}, {x + 10.0f * k, y + 4.0f * k}, {x + 10.0f * k, y + 8.0f * k}, {x, y + 8.0f * k}, colour);
    fillTriangle({x, y + 4.0f * k}, {x + 3.3f * k, y + 4.0f * k}, {x, y}, colour);
    fillTriangle({x + 3.3f * k, y + 4.0f * k}, {x + 6.7f * k, y + 4.0f * k}, {x + 5.0f * k, y - k}, colour);
    fillTriangle({x + 6.7f * k, y + 4.0f * k}, {x + 10.0f * k, y + 4.0f * k}, {x + 10.0f * k, y}, colour);
}
