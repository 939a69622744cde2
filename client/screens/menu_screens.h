#pragma once
// The menu screens: one immediate-mode function per screen, each laying itself out from the window
// size and uiScale, drawing through the widgets of the ClientApp's MenuNav and returning the
// ScreenAction the player chose (None when none). A screen changes no screen state itself; apart
// from the widgets' edits of the fields and settings they are bound to (and the role picked on the
// online screen), everything goes through the returned action. When more than one widget fires in
// one frame, each screen's own order of precedence decides.
#include <string>

#include "client/screens/screen.h"
#include "render/color.h"

class ClientApp;

// Screen colours, 0xAABBGGRR.
inline constexpr Color kMenuTitle = 0xfffff8f4;
inline constexpr Color kMenuMuted = 0xffad978a;
inline constexpr Color kMenuBody = 0xfff7ede6;
inline constexpr Color kMenuFaint = 0xff80665a;
inline constexpr Color kMenuAccent = 0xffffe34d;
inline constexpr Color kMenuErrorTitle = 0xff6b6bff;
inline constexpr Color kMenuNoticeTitle = 0xff6ad7ff;
inline constexpr Color kMenuFormError = 0xff8a8aff;

// The window in points and the interface scale, as every screen lays itself out.
struct MenuLayout {
    float W = 0.0f;
    float H = 0.0f;
    float s = 1.0f;
};
MenuLayout menuLayout();

ScreenAction drawTitleScreen(ClientApp& app);
ScreenAction drawOnlineScreen(ClientApp& app);
ScreenAction drawSettingsScreen(ClientApp& app);
ScreenAction drawControlsScreen(ClientApp& app);
ScreenAction drawConnectingScreen(ClientApp& app);
ScreenAction drawServerDownScreen(ClientApp& app);
ScreenAction drawUpdateScreen(ClientApp& app);
ScreenAction drawErrorScreen(ClientApp& app);
// Over the world and the HUD, not over the backdrop.
ScreenAction drawPauseMenu(ClientApp& app);

// What stands behind every menu screen but Pause: the running title demo (or the current game
// while it plays), darkened; the plain clear colour when neither can be drawn.
void drawMenuBackdrop(ClientApp& app);
// Dims the game while an in-game panel or the debug menu is open, with a hint at the top; paused
// says whether the game stands still meanwhile (single player).
void drawPausedOverlay(bool paused);

// The connecting title's dots: none, one, two, three, again none, three steps a second.
std::string connectingDots(double clock);
// The server-down countdown in whole seconds, rounded up and never below 1.
int32_t countdownSeconds(float seconds);
// The update screen's bar: the part of the download done, 0..1 (1 while installing).
float updateFraction(int32_t mode, int64_t done, int64_t total);
