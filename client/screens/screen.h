#pragma once
// The interface's screens and the actions a screen asks for. A screen never switches screens
// itself: it returns an action, which ClientApp::onAction carries out after the frame is shown.
#include <cstdint>

enum class Screen : uint8_t {
    Title = 0,
    Online = 1,
    Settings = 2,
    Controls = 3,
    Connecting = 4,
    ServerDown = 5,
    Update = 6,
    Playing = 7,
    Pause = 8,
    Debug = 9,
    Error = 10,
};

enum class ScreenAction : uint8_t {
    None = 0,
    SinglePlayer,  // start a single player game
    Resume,        // back from the pause menu into the game
    LeaveGame,     // end the game, back to the title
    Back,          // leave the error screen for the title
    Quit,          // end the program after this frame
};
