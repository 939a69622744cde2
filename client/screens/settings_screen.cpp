/*
 * Draws the settings screen. The sliders and toggles write straight into app.settings every frame.
 * A copy taken before the widgets lets the screen call applySettings only when a setting that acts
 * at once has changed. The name is typed into app.nameField, and the dispatcher takes it into the
 * settings when the screen is left.
 */
#include "client/client_app.h"
#include "client/screens/menu_screens.h"
#include "render/font.h"

ScreenAction drawSettingsScreen(ClientApp& app) {
    const auto [W, H, s] = menuLayout();
    MenuNav& nav = app.menu;
    Settings& set = *app.settings;
    drawTextCentered("SETTINGS", W / 2.0f, 0.11f * H, 48.0f * s, kMenuTitle);

    // A snapshot from before this frame's widgets, compared against the settings at the end.
    const Settings before = set;
    // Sampled before the name field draws, so an Esc that only ends the name edit does not also
    // leave the screen.
    const bool wasEditing = nav.edit >= 0;
    const float x = (W - 460.0f * s) / 2.0f;
    // Up to 16 characters, the same length the settings loader keeps of a saved name.
    nav.textField(Rect{x, 0.2f * H, 460.0f * s, 50.0f * s}, "NAME  (online play uses your account's)", app.nameField, 16,
                  false);
    auto rowAt = [&](int i) { return Rect{x, 0.2f * H + 58.0f * s + 50.0f * s * static_cast<float>(i), 460.0f * s, 42.0f * s}; };
    set.master = nav.slider(rowAt(0), "MASTER VOLUME", set.master);
    set.music = nav.slider(rowAt(1), "MUSIC", set.music);
    set.sfx = nav.slider(rowAt(2), "EFFECTS", set.sfx);
    set.cursorMove = nav.toggle(rowAt(3), "MOVE TOWARD CURSOR  (W forward)", set.cursorMove);
    set.aimAssist = nav.toggle(rowAt(4), "AIM ASSIST  (soft target lock)", set.aimAssist);
    set.fullscreen = nav.toggle(rowAt(5), "FULLSCREEN", set.fullscreen);
    set.shake = nav.toggle(rowAt(6), "SCREEN SHAKE", set.shake);
    set.fps = nav.toggle(rowAt(7), "SHOW FPS", set.fps);

    // The hint sits 48*s below the top of the last toggle row, and BACK sits 24*s below the hint.
    const float yL = rowAt(7).y;
    const float hintY = yL + 48.0f * s;
    drawTextCentered(set.cursorMove ? "W walks to the cursor, S backs away, A / D circle it. Off: W A S D follow the screen."
                                    : "W A S D move up, left, down and right on the screen. On: W walks to the cursor.",
                     W / 2.0f, hintY, 11.0f * s, kMenuMuted);
    const bool back = nav.button(Rect{x, hintY + 24.0f * s, 460.0f * s, 52.0f * s}, "BACK");

    ScreenAction result = ScreenAction::None;
    const bool esc = app.escLatch;
    app.escLatch = false;
    // Opened from the pause menu with a game still running, Esc goes straight back into the game,
    // and Resume also takes the name. Otherwise Back returns to previousScreen.
    if (esc && !wasEditing)
        result = app.previousScreen == Screen::Pause && app.session ? ScreenAction::Resume : ScreenAction::Back;
    else if (back)
        result = ScreenAction::Back;

    // The name, the cursor walk and the aim assist apply nothing now: the name is taken when the
    // screen is left, the other two are read where they act.
    if (set.master != before.master || set.music != before.music || set.sfx != before.sfx ||
        set.fullscreen != before.fullscreen || set.shake != before.shake || set.fps != before.fps)
        app.applySettings();
    return result;
}
