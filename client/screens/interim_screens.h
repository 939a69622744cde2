#pragma once
// The few screens the game needs until the menus arrive: a title line over the running demo with
// the keys that start a game or quit, the pause line, the error screen and a note over the world
// while an in-game panel is open. Each returns the action its keys ask for.
#include <string>

#include "client/client_app.h"
#include "client/input/input_frame.h"

// Darkens whatever the world frame drew behind a menu.
void drawMenuShade();
// Return (or the gamepad's south button) plays, Esc quits.
ScreenAction drawTitleScreen(const InputFrame& input, bool& escLatch);
// Esc resumes, Q leaves the game.
ScreenAction drawPauseScreen(const InputFrame& input, bool& escLatch);
// Return or Esc goes back.
ScreenAction drawErrorScreen(const std::string& title, const std::string& text, const InputFrame& input,
                             bool& escLatch);
// Names the open panel over the dimmed game.
void drawPanelNote(const PanelFlags& panels);
