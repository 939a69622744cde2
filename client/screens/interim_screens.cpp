#include "client/screens/interim_screens.h"

#include "client/hud/hud_draw.h"
#include "platform/platform.h"
#include "render/font.h"

namespace {

struct Layout {
    float W;
    float H;
    float s;
};

// The scale comes from the window height alone.
Layout layout() {
    const float h = static_cast<float>(Platform::windowHeight());
    return Layout{static_cast<float>(Platform::windowWidth()), h, uiScaleFor(Platform::windowHeight())};
}

// Alt+Return belongs to the fullscreen hot key.
bool confirmPressed(const InputFrame& input) {
    // Return with either Alt key held is ignored here.
    const bool alt = input.down(key::LeftAlt) || input.down(key::RightAlt);
    return (input.pressed(key::Return) && !alt) || input.pressed(key::KeypadEnter) || input.padHit(pad::South);
}

// Returns the latch and clears it, so one Esc press is consumed once.
bool takeEsc(bool& escLatch) {
    const bool set = escLatch;
    escLatch = false;
    return set;
}

}  // namespace

void drawMenuShade() {
    const Layout l = layout();
    fillRect(0.0f, 0.0f, l.W, l.H, 0x8c170f0b);
}

ScreenAction drawTitleScreen(const InputFrame& input, bool& escLatch) {
    const Layout l = layout();
    drawMenuShade();
    drawTextCenteredShadow("VEX-MOR", l.W / 2.0f, 0.28f * l.H, 64.0f * l.s, kUiGold);
    drawTextCenteredShadow("ENTER   play alone          ESC   quit", l.W / 2.0f, 0.28f * l.H + 96.0f * l.s,
                           16.0f * l.s, kUiText);
    // When Esc and confirm come in the same frame, quitting wins.
    if (takeEsc(escLatch)) return ScreenAction::Quit;
    if (confirmPressed(input)) return ScreenAction::SinglePlayer;
    return ScreenAction::None;
}

ScreenAction drawPauseScreen(const InputFrame& input, bool& escLatch) {
    const Layout l = layout();
    drawMenuShade();
    drawTextCenteredShadow("PAUSED", l.W / 2.0f, 0.3f * l.H, 40.0f * l.s, kUiText);
    drawTextCenteredShadow("ESC   resume          Q   leave the game", l.W / 2.0f, 0.3f * l.H + 60.0f * l.s,
                           15.0f * l.s, kUiMuted);
    if (takeEsc(escLatch)) return ScreenAction::Resume;
    // Q is checked only when no Esc is latched.
    if (input.pressed(key::Q)) return ScreenAction::LeaveGame;
    return ScreenAction::None;
}

ScreenAction drawErrorScreen(const std::string& title, const std::string& text, const InputFrame& input,
                             bool& escLatch) {
    const Layout l = layout();
    drawMenuShade();
    drawTextCenteredShadow(title, l.W / 2.0f, 0.3f * l.H, 32.0f * l.s, kUiRed);
    drawTextCenteredShadow(text, l.W / 2.0f, 0.3f * l.H + 52.0f * l.s, 14.0f * l.s, kUiText);
    drawTextCenteredShadow("ENTER   back", l.W / 2.0f, 0.3f * l.H + 96.0f * l.s, 14.0f * l.s, kUiMuted);
    // takeEsc runs first; when it is set, the || skips the confirm check, and the latch is cleared
    // either way.
    if (takeEsc(escLatch) || confirmPressed(input)) return ScreenAction::Back;
    return ScreenAction::None;
}
