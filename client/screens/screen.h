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
    SinglePlayer = 1,   // start a single player game
    Online = 2,         // open the online screen
    Settings = 3,
    Controls = 4,
    Back = 5,           // back from the current screen; where to depends on the screen
    SignIn = 6,         // send the sign-in form
    SubmitCode = 7,     // send the second factor's code
    LeaveCodeStep = 8,  // back from the second factor to the first step
    JoinOnline = 9,
    SignOut = 10,
    Retry = 11,         // join again after a failed join
    Cancel = 12,        // stop joining
    Resume = 13,        // back from the pause menu into the game
    LeaveGame = 14,     // end the game, back to the title
    OpenUpdate = 15,    // install the offered release (again)
    DownloadPage = 16,  // open the release's page in the browser
    Quit = 17,          // end the program after this frame
};
