/*
 * Draws what stands behind the menus and the dimming laid over an open panel. The backdrop shows
 * the demo session first, then the live session only while its status is Playing, and otherwise a
 * plain clear colour. It then covers the whole window with a 68% dark wash. The paused overlay
 * lays a thinner dark fill and a centred hint pill at the top.
 */
#include "client/client_app.h"
#include "client/hud/hud_draw.h"
#include "client/screens/menu_screens.h"
#include "render/font.h"
#include "world/world_frame.h"

void drawMenuBackdrop(ClientApp& app) {
    const MenuLayout l = menuLayout();
    // The demo session wins whenever it exists, even if a game session is also present.
    if (app.demoSession)
        drawWorld(app.worldView, *app.demoSession, app.effects);
    else if (app.session && app.session->status() == static_cast<int>(vxm::SessionStatus::Playing))
        drawWorld(app.worldView, *app.session, app.effects);
    else
        clearTarget(0xff0e0907);
    fillRect(0.0f, 0.0f, l.W, l.H, withAlpha(0xff0c0705, 0.68f));
}

void drawPausedOverlay(bool paused) {
    const auto [W, H, s] = menuLayout();
    fillRect(0.0f, 0.0f, W, H, 0x960b0604);
    const char* hint = paused ? "PAUSED      ESC  BACK TO THE GAME" : "ESC  BACK TO THE GAME";
    const float width = textWidth(hint, 11.0f * s) + 28.0f * s;
    // The pill is the text width plus 14*s of padding on each side, centred across the window; at
    // s=1 a hint 200 wide gives a pill 228 wide.
    const Rect pill{(W - width) / 2.0f, 14.0f * s, width, 26.0f * s};
    fillRoundedRect(pill, 0.4f, 4, 0xe1170f0b);
    strokeRect(pill, 1.0f, 0xff58443a);
    // The top is set so the 11*s text sits centred in the 26*s pill: at s=1, 14 + 7.5 = 21.5.
    drawTextCentered(hint, W / 2.0f, 14.0f * s + (26.0f * s - 11.0f * s) / 2.0f, 11.0f * s, 0xffe3d3c9);
}
