// The online screen in its three states: signed in (role choice and play), the second-factor step,
// and the sign-in form.
#include <algorithm>

#include "client/client_app.h"
#include "client/screens/menu_screens.h"
#include "client/ui/wrapped_text.h"
#include "game/content.h"
#include "render/font.h"
#include "website/api.h"

namespace {

// Two fixed lines of text that describe one role, drawn one under the other beneath the role
// buttons.
struct RoleLines {
    const char* first;
    const char* second;
};
// Indexed by the role number 0, 1 or 2 that the role buttons write to app.chosenRole. By the texts
// below, 1 is the tank, 2 the healer and 0 the DPS.
constexpr RoleLines kRoleLines[3] = {
    {"Hits the hardest. Cannot heal or shield itself:", "relies on food, power outlets and its team."},
    {"Tough, and enemies go for it first. Shields allies nearby;", "BULWARK charges them fast, but it cannot shoot meanwhile."},
    {"Light damage. Heals itself and allies nearby;", "MENDING BEAM pours health into the ally it is aimed at."},
};

// The role buttons write app.chosenRole directly in the frame they are clicked. Only PLAY, SIGN
// OUT, BACK and Esc become actions, and the dispatcher carries those out.
ScreenAction signedInView(ClientApp& app, const MenuLayout& l, float x0, float intro) {
    const auto [W, H, s] = l;
    MenuNav& nav = app.menu;
    drawTextCentered("You drop in at the latest save point of the level in progress.", W / 2.0f, intro, 13.0f * s, kMenuMuted);
    drawText("SIGNED IN AS", x0, 0.24f * H, 10.0f * s, kMenuMuted);
    drawText(app.signedInName.empty() ? std::string("...") : app.signedInName, x0, 0.24f * H + 16.0f * s, 24.0f * s,
             kMenuTitle);
    drawText("ROLE", x0, 0.24f * H + 58.0f * s, 10.0f * s, kMenuMuted);

    const float yR = 0.24f * H + 74.0f * s;
    // Three buttons and two 8*s gaps fill the 480*s column: 3*bw + 2*8s = 480s, so at s = 1 each
    // button is about 154.7 wide.
    const float bw = (480.0f * s - 16.0f * s) / 3.0f;
    for (int32_t i = 0; i < 3; ++i) {
        const Rect r{x0 + static_cast<float>(i) * (bw + 8.0f * s), yR, bw, 48.0f * s};
        // The highlight just below reads chosenRole after this click, so a new choice shows in the
        // same frame.
        if (nav.button(r, roleInfo(i).name)) app.chosenRole = i;
        const bool chosen = app.chosenRole == i;
        // A 5*s strip along the button's bottom edge in the role colour: opaque for the chosen
        // role, a quarter alpha for the others.
        fillRect(r.x, r.y + r.h - 5.0f * s, r.w, 5.0f * s, withAlpha(roleColor(i), chosen ? 1.0f : 0.25f));
        if (chosen) strokeRect(r, 3.0f, roleColor(i));
    }
    // Clamped because chosenRole can hold any int. A -1 shows role 0's text and a 5 shows role
    // 2's, while none of the buttons is highlighted.
    const int32_t role = std::clamp(app.chosenRole, 0, 2);
    drawText(kRoleLines[role].first, x0, yR + 58.0f * s, 12.0f * s, kMenuBody);
    drawText(kRoleLines[role].second, x0, yR + 75.0f * s, 12.0f * s, kMenuBody);
    // Only the tank and the healer carry the party limit; role 0 is what a player falls back to
    // when the chosen role is full.
    if (role == 1 || role == 2) {
        const std::string who = role == 1 ? "tank" : "healer";
        drawText("At most one " + who + " for every 4 players in the party.", x0, yR + 98.0f * s, 11.0f * s, roleColor(role));
        drawText("If the role is full you play as DPS and switch when there is room.", x0, yR + 113.0f * s, 11.0f * s,
                 roleColor(role));
    }
    const float yE = yR + 132.0f * s;
    // The exact text "Signed out.", which signOut leaves in formError, is drawn muted. Any other
    // message is drawn in the error colour.
    if (!app.formError.empty()) {
        drawWrappedText(app.formError, W / 2.0f, yE - 4.0f * s, 480.0f * s, 11.0f * s,
                        app.formError == "Signed out." ? kMenuMuted : kMenuFormError);
    }
    const bool play = nav.button(Rect{x0, yE + 18.0f * s, 480.0f * s, 54.0f * s}, "PLAY");
    const bool signOut = nav.button(Rect{x0, yE + 82.0f * s, 235.0f * s, 54.0f * s}, "SIGN OUT");
    const bool back = nav.button(Rect{x0 + 245.0f * s, yE + 82.0f * s, 235.0f * s, 54.0f * s}, "BACK");

    // Esc is taken and cleared here. Esc and BACK win over SIGN OUT, which wins over PLAY, when
    // several happen in one frame.
    const bool esc = app.escLatch;
    app.escLatch = false;
    if (esc || back) return ScreenAction::Back;
    if (signOut) return ScreenAction::SignOut;
    if (play) return ScreenAction::JoinOnline;
    return ScreenAction::None;
}

// The status line under a form and the y of its first button below it.
float statusLine(const MenuLayout& l, const std::string& status, bool pending, float y) {
    // Callers treat the value returned by drawWrappedText as the height of the wrapped block.
    // While a call is pending the line is muted instead of error-coloured.
    return drawWrappedText(status, l.W / 2.0f, y, 480.0f * l.s, 12.0f * l.s, pending ? kMenuMuted : kMenuFormError);
}

ScreenAction codeStep(ClientApp& app, const MenuLayout& l, float x0, float intro) {
    const auto [W, H, s] = l;
    MenuNav& nav = app.menu;
    // Any nonzero pendingCallKind counts as a website call in flight. The dispatcher sets it back
    // to 0 when the call is dropped.
    const bool pending = app.pendingCallKind != 0;
    drawTextCentered("Two-factor sign-in: the code from your authenticator app, or a recovery code.", W / 2.0f, intro,
                     13.0f * s, kMenuMuted);
    const bool entered = nav.textField(Rect{x0, 0.26f * H, 480.0f * s, 56.0f * s}, "CODE", app.codeField, 32, false);
    // While pending, the status shows the checking text. Otherwise it shows formError, which may
    // be empty.
    const float h = statusLine(l, pending ? std::string("Checking the code...") : app.formError, pending,
                               0.26f * H + 70.0f * s);
    // The buttons go 20*s below the status line's top, or 6*s below the end of a taller wrapped
    // block. With h = 12s: max(90s, 88s) = 90s. With three lines (h = 36s): 112s.
    const float yB = std::max(0.26f * H + 90.0f * s, 0.26f * H + 76.0f * s + h);
    auto at = [&](float dy) { return Rect{x0, yB + dy, 480.0f * s, 54.0f * s}; };
    // SIGN IN is enabled only with nothing pending and a code typed in.
    const bool submit = nav.button(at(0.0f), pending ? "CHECKING..." : "SIGN IN", !pending && !app.codeField.empty());
    // START AGAIN is disabled while a check is pending, but BACK stays live. Back on this screen
    // drops the pending call and the second-factor state.
    const bool again = nav.button(at(64.0f * s), "START AGAIN", !pending);
    const bool back = nav.button(at(128.0f * s), "BACK");
    if (back) return ScreenAction::Back;
    if (again) return ScreenAction::LeaveCodeStep;
    // Return in the field submits even while the button is disabled. The dispatcher checks again
    // for a pending call and an empty code before it sends anything.
    if (entered || submit) return ScreenAction::SubmitCode;
    return ScreenAction::None;
}

ScreenAction signInForm(ClientApp& app, const MenuLayout& l, float x0, float intro) {
    const auto [W, H, s] = l;
    MenuNav& nav = app.menu;
    const bool pending = app.pendingCallKind != 0;
    // The host derived from baseUrl is shown both in the intro and in the registration hint at the
    // bottom.
    const std::string host = websiteHost(app.baseUrl);
    drawTextCentered("Sign in with your " + host + " account.", W / 2.0f, intro, 13.0f * s, kMenuMuted);
    // The widget counter before the name field is drawn gives the name field's focus index.
    // Focusing nameIndex + 1 depends on the password field being the next widget drawn.
    const int32_t nameIndex = nav.counter;
    if (nav.textField(Rect{x0, 0.26f * H, 480.0f * s, 56.0f * s}, "NAME OR EMAIL", app.loginField, 254, false)) {
        // Return in the name goes on to the password, which takes the keyboard next frame.
        nav.focus = nameIndex + 1;
        nav.refocus = true;
    }
    // Return in the password field sends the form, like the SIGN IN button.
    const bool entered =
        nav.textField(Rect{x0, 0.26f * H + 64.0f * s, 480.0f * s, 56.0f * s}, "PASSWORD", app.passwordField, 512, true);
    const float h = statusLine(l, pending ? std::string("Signing in...") : app.formError, pending, 0.26f * H + 134.0f * s);
    // The same spacing rule as the code step, with the status line at 134*s below 0.26*H.
    const float yB = std::max(0.26f * H + 154.0f * s, 0.26f * H + 140.0f * s + h);
    const bool filled = !app.loginField.empty() && !app.passwordField.empty();
    // Enabled only when both fields hold text and no call is pending. The dispatcher repeats both
    // checks.
    const bool signIn = nav.button(Rect{x0, yB, 480.0f * s, 54.0f * s}, pending ? "SIGNING IN..." : "SIGN IN", !pending && filled);
    const bool back = nav.button(Rect{x0, yB + 64.0f * s, 480.0f * s, 54.0f * s}, "BACK");
    drawTextCentered("No account yet? Make one at " + host + "/register", W / 2.0f, yB + 136.0f * s, 12.0f * s, kMenuFaint);
    if (back) return ScreenAction::Back;
    // BACK wins over a sign-in in the same frame.
    if (signIn || entered) return ScreenAction::SignIn;
    return ScreenAction::None;
}

}  // namespace

// Picks one of three views. A token means the player is signed in. Otherwise a non-empty
// pendingTwoFactor means the code step, and anything else means the sign-in form.
ScreenAction drawOnlineScreen(ClientApp& app) {
    const MenuLayout l = menuLayout();
    const auto [W, H, s] = l;
    drawTextCentered("ONLINE", W / 2.0f, 0.09f * H, 48.0f * s, kMenuTitle);
    const float x0 = (W - 480.0f * s) / 2.0f;
    const float intro = 0.09f * H + 58.0f * s;
    // The signed-in view takes and handles Esc itself.
    if (!app.token.empty()) return signedInView(app, l, x0, intro);

    // Esc inside a field only leaves the field (the widget sees it); a second Esc goes back.
    const bool wasEditing = app.menu.edit >= 0;
    ScreenAction result = app.pendingTwoFactor.empty() ? signInForm(app, l, x0, intro) : codeStep(app, l, x0, intro);
    // The latch is cleared in either case, so one Esc never acts twice.
    if (app.escLatch) {
        app.escLatch = false;
        if (!wasEditing) result = ScreenAction::Back;
    }
    return result;
}
