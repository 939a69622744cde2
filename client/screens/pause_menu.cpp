/*
 * Draws a darkened overlay with the pause menu over the game and turns its buttons or Esc into one
 * action. A local session is titled PAUSED and offers QUIT TO MENU. Any other is titled MENU, says
 * the game carries on, and offers DISCONNECT.
 */
#include "client/client_app.h"
#include "client/screens/menu_screens.h"
#include "render/font.h"

ScreenAction drawPauseMenu(ClientApp& app) {
    const auto [W, H, s] = menuLayout();
    MenuNav& nav = app.menu;
    fillRect(0.0f, 0.0f, W, H, withAlpha(0xff0c0705, 0.82f));
    // With no session at all the menu counts as not local.
    const bool local = app.session && app.session->isLocal();
    drawTextCentered(local ? "PAUSED" : "MENU", W / 2.0f, 0.2f * H, 56.0f * s, kMenuTitle);
    if (!local) drawTextCentered("The game carries on while this menu is open.", W / 2.0f, 0.2f * H + 66.0f * s, 13.0f * s, kMenuMuted);

    const float x = (W - 340.0f * s) / 2.0f;
    auto at = [&](int i) { return Rect{x, 0.42f * H + 66.0f * s * static_cast<float>(i), 340.0f * s, 54.0f * s}; };
    const bool resume = nav.button(at(0), "RESUME");
    const bool settings = nav.button(at(1), "SETTINGS");
    const bool leave = nav.button(at(2), local ? "QUIT TO MENU" : "DISCONNECT");
    bool signOut = false;
    // SIGN OUT appears only in a non-local game joined through the online screen while a token is
    // held.
    if (!local && app.joinedViaOnline && !app.token.empty()) {
        signOut = nav.button(at(3), "SIGN OUT");
        drawTextCentered("Signed in as " + app.signedInName, W / 2.0f, 0.42f * H + 266.0f * s, 12.0f * s, kMenuMuted);
    }

    // Esc resumes, and it wins over any button pressed in the same frame.
    const bool esc = app.escLatch;
    app.escLatch = false;
    if (esc) return ScreenAction::Resume;
    if (signOut) return ScreenAction::SignOut;
    if (leave) return ScreenAction::LeaveGame;
    if (settings) return ScreenAction::Settings;
    if (resume) return ScreenAction::Resume;
    return ScreenAction::None;
}
