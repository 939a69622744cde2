// The screens that stand between the menus and a game: connecting, server down and the error.
#include <algorithm>

#include "client/client_app.h"
#include "client/screens/menu_screens.h"
#include "client/ui/wrapped_text.h"
#include "render/font.h"
#include "website/api.h"

namespace {

// A 300*s by 54*s button centred across the screen at height y.
Rect columnButton(const MenuLayout& l, float y) { return Rect{(l.W - 300.0f * l.s) / 2.0f, y, 300.0f * l.s, 54.0f * l.s}; }

// Reads and clears the Esc latch, so one press acts once.
bool takeEsc(ClientApp& app) {
    const bool esc = app.escLatch;
    app.escLatch = false;
    return esc;
}

}  // namespace

ScreenAction drawConnectingScreen(ClientApp& app) {
    const MenuLayout l = menuLayout();
    const auto [W, H, s] = l;
    // The title is followed by dots animated from app.clock.
    drawTextCentered(app.connectingTitle + connectingDots(app.clock), W / 2.0f, 0.36f * H, 40.0f * s, kMenuTitle);
    // The connect address is shown only under the exact title "CONNECTING". Any other title shows
    // the website host.
    const std::string where = app.connectingTitle == "CONNECTING" ? app.connectAddress : websiteHost(app.baseUrl);
    drawTextCentered(where, W / 2.0f, 0.36f * H + 54.0f * s, 16.0f * s, kMenuMuted);
    const bool cancel = app.menu.button(columnButton(l, 0.58f * H), "CANCEL");
    // Esc or CANCEL asks the dispatcher to drop any pending call and leave the connection.
    return takeEsc(app) || cancel ? ScreenAction::Cancel : ScreenAction::None;
}

ScreenAction drawErrorScreen(ClientApp& app) {
    const MenuLayout l = menuLayout();
    const auto [W, H, s] = l;
    drawTextCentered(app.errorTitle, W / 2.0f, 0.32f * H, 40.0f * s, kMenuErrorTitle);
    drawWrappedText(app.errorText, W / 2.0f, 0.32f * H + 60.0f * s, 600.0f * s, 16.0f * s, kMenuBody);
    bool retry = false;
    float y = 0.58f * H;
    // A signed-out player is never offered a retry: the join needs a sign-in.
    if (app.errorRetry && !app.token.empty()) {
        // When offered, TRY AGAIN takes the first slot and pushes OK 64*s lower.
        retry = app.menu.button(columnButton(l, y), "TRY AGAIN");
        y += 64.0f * s;
    }
    const bool ok = app.menu.button(columnButton(l, y), "OK");
    // Esc and OK win over a retry in the same frame. Back from the error screen goes to the online
    // screen when errorRetry is set, else to the title.
    if (takeEsc(app) || ok) return ScreenAction::Back;
    if (retry) return ScreenAction::Retry;
    return ScreenAction::None;
}

ScreenAction drawServerDownScreen(ClientApp& app) {
    const MenuLayout l = menuLayout();
    const auto [W, H, s] = l;
    drawTextCentered(app.serverDownTitle, W / 2.0f, 0.28f * H, 40.0f * s, kMenuNoticeTitle);
    float y = 0.28f * H + 64.0f * s;
    // The explanation is optional. When present, the countdown moves below it by the block's
    // height plus 6*s.
    if (!app.serverDownText.empty()) {
        const float h = drawWrappedText(app.serverDownText, W / 2.0f, y, 560.0f * s, 16.0f * s, kMenuBody);
        y += h + 6.0f * s;
    }
    drawTextCentered("Trying again in " + std::to_string(countdownSeconds(app.serverDownCountdown)) + " s", W / 2.0f,
                     y + 4.0f * s, 13.0f * s, kMenuMuted);
    // The buttons stay at 0.58*H unless the text pushes them lower, to 40*s below the countdown's
    // line.
    const float yB = std::max(0.58f * H, y + 40.0f * s);
    const bool again = app.menu.button(columnButton(l, yB), "TRY AGAIN NOW");
    const bool back = app.menu.button(columnButton(l, yB + 64.0f * s), "BACK");
    // Back from this screen leads to the online screen; a retry joins online play again.
    if (takeEsc(app) || back) return ScreenAction::Back;
    if (again) return ScreenAction::Retry;
    return ScreenAction::None;
}
