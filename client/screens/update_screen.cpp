/*
 * Draws the update screen from app.updateScreenMode. In mode 1 it shows a download with a progress
 * bar and sizes, and in mode 2 the install. Mode 3 is a failure, and any other value, such as the
 * 0 that openUpdate sets, is the offer. The offer and the failure share one layout: the message, a
 * hint and the buttons below it.
 */
#include <algorithm>

#include "client/client_app.h"
#include "client/screens/menu_screens.h"
#include "client/ui/wrapped_text.h"
#include "render/font.h"
#include "session/protocol.h"

ScreenAction drawUpdateScreen(ClientApp& app) {
    const auto [W, H, s] = menuLayout();
    MenuNav& nav = app.menu;
    const int32_t mode = app.updateScreenMode;
    const std::string& v = app.offeredRelease.version;
    // Modes 1 and 2 share the "UPDATING TO" title, mode 3 has its own, and every other mode names
    // the offered version.
    const std::string title = mode == 3 ? "THE UPDATE FAILED" : (mode == 1 || mode == 2) ? "UPDATING TO " + v : "VERSION " + v + " IS OUT";
    drawTextCentered(title, W / 2.0f, 0.27f * H, 40.0f * s, mode == 3 ? kMenuErrorTitle : kMenuNoticeTitle);
    drawTextCentered("You have version " + std::string(vxm::kGameVersion) + ". Online play needs the server's version; single player doesn't.",
                     W / 2.0f, 0.27f * H + 62.0f * s, 13.0f * s, kMenuMuted);
    const float y = 0.27f * H + 96.0f * s;
    const float bx = (W - 300.0f * s) / 2.0f;
    // Esc is read and cleared before the modes split, so it is used up even while installing,
    // where it does nothing.
    const bool esc = app.escLatch;
    app.escLatch = false;

    if (mode == 1 || mode == 2) {
        const float fraction = updateFraction(mode, app.updateBytesDone, app.updateBytesTotal);
        const Rect bar{(W - 520.0f * s) / 2.0f, y, 520.0f * s, 14.0f * s};
        fillRect(bar, 0xff30211a);
        // The filled part is the fraction from updateFraction times the bar's width, drawn over
        // the dark track.
        fillRect(bar.x, bar.y, fraction * bar.w, bar.h, kMenuNoticeTitle);
        strokeRect(bar, 1.0f, 0xff58443a);
        const std::string line = mode == 1 ? "DOWNLOADING   " + formatMegabytes(app.updateBytesDone) + " OF " +
                                                 formatMegabytes(app.updateBytesTotal) + " MB"
                                           : std::string("INSTALLING");
        drawTextCentered(line, W / 2.0f, y + 28.0f * s, 13.0f * s, kMenuBody);
        drawTextCentered("The game starts again once the new version is in place.", W / 2.0f, y + 54.0f * s, 13.0f * s,
                         kMenuMuted);
        // CANCEL is enabled only while downloading.
        const bool cancel = nav.button(Rect{bx, 0.58f * H, 300.0f * s, 54.0f * s}, "CANCEL", mode == 1);
        // Once the files are being replaced there is no way back: the player waits.
        if (mode == 1 && (cancel || esc)) return ScreenAction::Back;
        return ScreenAction::None;
    }

    // The message's wrapped height pushes the hint and the buttons down.
    const float h = drawWrappedText(app.updateMessage, W / 2.0f, y, 600.0f * s, 16.0f * s, kMenuBody);
    drawTextCentered(mode == 3 ? "Try again, or get it from the download page." : "Get it from the download page.", W / 2.0f,
                     y + h + 4.0f * s, 13.0f * s, kMenuMuted);
    // The buttons stay at 0.58*H unless the message reaches lower, then they go 40*s below it.
    float yB = std::max(0.58f * H, y + h + 40.0f * s);
    bool again = false;
    // TRY AGAIN appears only after a failure and pushes the other buttons 64*s lower. It reopens
    // the update with the same updateFromOnline.
    if (mode == 3) {
        again = nav.button(Rect{bx, yB, 300.0f * s, 54.0f * s}, "TRY AGAIN");
        yB += 64.0f * s;
    }
    const bool page = nav.button(Rect{bx, yB, 300.0f * s, 54.0f * s}, "DOWNLOAD PAGE");
    const bool back = nav.button(Rect{bx, yB + 64.0f * s, 300.0f * s, 54.0f * s}, "BACK");
    // BACK and Esc win. The dispatcher stays on this screen if a running install refuses to
    // cancel, else it returns to the online screen or the title.
    if (back || esc) return ScreenAction::Back;
    if (page) return ScreenAction::DownloadPage;
    if (again) return ScreenAction::OpenUpdate;
    return ScreenAction::None;
}
