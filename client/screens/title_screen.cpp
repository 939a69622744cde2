/*
 * Draws the title screen: the layered game name, the tagline, five stacked buttons and the version
 * in the corner. It returns the action for the button pressed and does nothing with Esc.
 */
#include "client/client_app.h"
#include "client/screens/menu_screens.h"
#include "render/font.h"
#include "session/protocol.h"

ScreenAction drawTitleScreen(ClientApp& app) {
    const auto [W, H, s] = menuLayout();
    // The name in three layers: two tinted shadows offset either way, then the name itself.
    drawTextCentered("VEX-MOR", W / 2.0f + 4.0f * s, 0.14f * H + 4.0f * s, 110.0f * s, withAlpha(0xff7a3dff, 0.8f));
    drawTextCentered("VEX-MOR", W / 2.0f - 3.0f * s, 0.14f * H - 2.0f * s, 110.0f * s, withAlpha(0xffffe34d, 0.8f));
    drawTextCentered("VEX-MOR", W / 2.0f, 0.14f * H, 110.0f * s, kMenuTitle);
    drawTextCentered("A FAST TOP-DOWN ROGUELIKE SHOOTER", W / 2.0f, 0.14f * H + 118.0f * s, 15.0f * s, kMenuMuted);

    MenuNav& nav = app.menu;
    const float x = (W - 340.0f * s) / 2.0f;
    // Buttons are spaced 66*s apart from 0.42*H, so the fifth, QUIT, sits at 0.42*H + 264*s.
    auto at = [&](int i) { return Rect{x, 0.42f * H + 66.0f * s * static_cast<float>(i), 340.0f * s, 54.0f * s}; };
    const bool single = nav.button(at(0), "SINGLE PLAYER");
    const bool online = nav.button(at(1), "ONLINE");
    const bool help = nav.button(at(2), "HELP");
    const bool settings = nav.button(at(3), "SETTINGS");
    const bool quit = nav.button(at(4), "QUIT");
    // Shown as "v" followed by the game's version string, in faint small text at the bottom left.
    std::string version = "v";
    version += vxm::kGameVersion;
    drawText(version, 16.0f * s, H - 24.0f * s, 10.0f * s, kMenuFaint);

    // When more than one button reports a press, the checks run from QUIT upward, so the lowest
    // button wins.
    if (quit) return ScreenAction::Quit;
    if (settings) return ScreenAction::Settings;
    if (help) return ScreenAction::Controls;
    if (online) return ScreenAction::Online;
    if (single) return ScreenAction::SinglePlayer;
    return ScreenAction::None;
}
