#pragma once
// The few screens the game needs until the menus arrive: a title line over the running demo with
// the keys that start a game or quit, the pause line and the error screen. Each returns the action
// its keys ask for.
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
