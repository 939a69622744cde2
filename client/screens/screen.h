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

// The codes are fixed: any other value is ignored by the dispatcher.
enum class ScreenAction : int32_t {
    None = 0,
    SinglePlayer = 1,   // start a single player game
    Online = 2,         // open the online screen
    Settings = 3,       // open the settings, remembering where from
    Controls = 4,       // open the help screen
    Back = 5,           // back, by the current screen
    SignIn = 6,         // send the sign-in form
    SubmitCode = 7,     // send the second-factor code
    LeaveCodeStep = 8,  // back from the second-factor step to the form
    JoinOnline = 9,     // join online play
    SignOut = 10,
    Retry = 11,         // join online play again
    Cancel = 12,        // stop connecting
    Resume = 13,        // back into the game
    LeaveGame = 14,     // end the game, back to the title
    OpenUpdate = 15,    // start the offered update again
    DownloadPage = 16,  // open the release's page in the browser
    Quit = 17,          // end the program after this frame
};
