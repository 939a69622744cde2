/*
 * Draws the help screen: eight tips and a fourteen-row key table on a shaded panel, with a BACK
 * button below. The Move row's keys are read from the cursor-walk setting on every draw, so
 * changing the setting shows at once. The button or a latched Esc returns Back, and the latch is
 * cleared on every frame either way.
 */
#include <algorithm>

#include "client/client_app.h"
#include "client/screens/menu_screens.h"
#include "render/font.h"

namespace {

constexpr const char* kTips[8] = {
    "Fight room by room to the boss. Beat it to reach the next level.",
    "Ten places, each with its own trouble: bombers, meteors, portals, the sea, the sun.",
    "Rest the mouse on a quick-bar key to see what it does.",
    "Glowing orbs give powerups: pick one of up to three. Green, blue, then epic purple.",
    "Powerups stay with you; after level 10 they start again from level 1.",
    "Buy food and shield cells at the terminal for keys 4 and 5.",
    "Closets hold gear and coins, but some are trapped.",
    "Online: pick DPS, tank or healer. One tank and one healer per 4 players.",
};

struct KeyRow {
    const char* action;
    const char* keys;
};
constexpr KeyRow kKeys[14] = {
    {"Move", nullptr},  // depends on the cursor walk setting
    {"Aim / fire", "mouse / left click"},
    {"Dash", "Space or right click"},
    {"Class ability", "F  (Overdrive, Bulwark, Mending Beam)"},
    {"Class skill", "1  (grenade at the cursor, Fortify, Renewal)"},
    {"Powerup skills", "2, 3"},
    {"Eat / shield cell", "4 / 5"},
    {"Pick a powerup", "1-3 or click a card"},
    {"Powerup choice: later / back", "P"},
    {"Change weapon", "mouse wheel, or Q / R"},
    {"Use (closet, terminal)", "E"},
    {"Character / bag", "C / I"},
    {"Scoreboard", "hold Tab"},
    {"Pause, or close every panel", "Esc"},
};

}  // namespace

ScreenAction drawControlsScreen(ClientApp& app) {
    const auto [W, H, s] = menuLayout();
    // The panel height holds the tips, the KEYS heading, the fourteen 21*s rows and the gamepad
    // line.
    const float contentHeight = 544.0f * s;
    // y0 centres the whole 680*s block (64 for the title, 544 for the panel, a 24 gap and the 48
    // button) but keeps it at least 16*s from the top. At H=720 and s=1 this gives (720-680)/2 =
    // 20.
    const float y0 = std::max((H - 680.0f * s) / 2.0f, 16.0f * s);
    drawTextCentered("HELP", W / 2.0f, y0, 40.0f * s, kMenuTitle);
    // This centres the 560*s text column; the panel behind it reaches 20*s further on each side,
    // 600*s wide.
    const float px = (W - 560.0f * s) / 2.0f;
    const float y1 = y0 + 64.0f * s;
    fillRect(px - 20.0f * s, y1, 600.0f * s, contentHeight, withAlpha(0xff0c0705, 0.72f));

    float y = y1 + 18.0f * s;
    for (const char* tip : kTips) {
        fillRect(px, y + 4.0f * s, 4.0f * s, 4.0f * s, kMenuAccent);
        drawText(tip, px + 14.0f * s, y, 12.0f * s, kMenuBody);
        y += 19.0f * s;
    }
    y += 16.0f * s;
    drawText("KEYS", px, y, 14.0f * s, kMenuAccent);
    y += 24.0f * s;
    // The bound of 14 matches the size of kKeys; even rows get a faint stripe.
    for (int32_t i = 0; i < 14; ++i) {
        if (i % 2 == 0) fillRect(px - 6.0f * s, y - 4.0f * s, 572.0f * s, 21.0f * s, withAlpha(0xffffffff, 0.035f));
        const char* keys = kKeys[i].keys;
        // A null keys entry means the text comes from the settings here.
        if (!keys) keys = app.settings->cursorMove ? "W to cursor, S back, A / D strafe" : "W A S D or arrows";
        drawText(kKeys[i].action, px, y, 12.0f * s, kMenuMuted);
        drawText(keys, px + 230.0f * s, y, 12.0f * s, kMenuBody);
        y += 21.0f * s;
    }
    drawText("A gamepad works too.", px, y + 10.0f * s, 11.0f * s, kMenuMuted);

    const bool back = app.menu.button(Rect{(W - 300.0f * s) / 2.0f, y1 + contentHeight + 24.0f * s, 300.0f * s, 48.0f * s}, "BACK");
    // The latch is cleared whether or not the button fired, so one Esc press is acted on only
    // once.
    const bool esc = app.escLatch;
    app.escLatch = false;
    return back || esc ? ScreenAction::Back : ScreenAction::None;
}
