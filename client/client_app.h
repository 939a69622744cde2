#pragma once
// The client's one application object. main makes it after the window and the renderer are up and
// destroys it before they go. It owns every piece of the interface's run-time state: the options
// and (by pointer) the settings, the audio, the world view and effects, the HUD, the current game
// session and the bot-played title demo behind the menus, the screen and the per-frame input state.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/audio_engine.h"
#include "client/hud/hud_state.h"
#include "client/hud/panel_state.h"
#include "client/input/input_frame.h"
#include "client/options.h"
#include "client/screens/screen.h"
#include "client/settings.h"
#include "session/autopilot.h"
#include "session/local_session.h"
#include "session/session.h"
#include "website/http_call.h"
#include "world/effects.h"
#include "world/world_view.h"

// Sound effects the interface plays by number.
inline constexpr SoundId kSoundLevelStart = 27;
inline constexpr SoundId kSoundUiClick = 28;
inline constexpr SoundId kSoundSkillOffer = 53;

// A byte count in megabytes with one decimal: 7300000 -> "7.3".
std::string formatMegabytes(int64_t bytes);

// Which environment event a --show text begins with: 0 "raid", 1 "meteor", 2 "portal", 3 "flare",
// 4 "breach", 5 "wheel"; 6 for none.
int32_t showEventIndex(const std::string& show);

// An enemy the aim assist may pull toward.
struct AimCandidate {
    uint16_t id = 0;
    Vec2 position;
    float radius = 0.0f;
};

class ClientApp {
public:
    ClientApp(const Options& options, Settings* settings);
    ~ClientApp();
    ClientApp(const ClientApp&) = delete;
    ClientApp& operator=(const ClientApp&) = delete;

    // One frame after Platform::nextFrame: input, audio, hot keys, the screen's logic, drawing,
    // presenting, then the screen's action.
    void frame();
    // As frame, with the input and the measured frame time given instead of read from the
    // platform.
    void frameWith(const InputFrame& input, float seconds);

    // ---- Sessions ----
    void startTitleDemo();
    void startSinglePlayer();
    void leaveGame();
    void enterGame();
    // Advances the session by the frame and turns what happened into HUD, effects, sound, music and
    // camera. isMain: the player's own game (false for the title demo).
    void stepSession(vxm::Session& session, float dt, const vxm::ControlState& controls, bool isMain);
    void onNewLevel(vxm::Session& session, bool isMain);
    void presentEvent(const GameEvent& event, vxm::Session& session, bool isMain);

    // ---- Input ----
    vxm::ControlState readInput(vxm::Session& session);
    // The party member under the pointer goes into the HUD; a healer beams it when the world
    // would let it. Returns the beam target to send, 0 none.
    uint16_t aimPartyBeam(const vxm::PlayerView& view, const TileMap& map, uint16_t hovered);
    vxm::ControlState botInput(vxm::BotState& state, vxm::Session& session);
    void handlePlayKeys(vxm::Session& session);
    // No movement, buttons or weapon change; the aim kept from the view (or 0).
    vxm::ControlState neutralControls(const vxm::Session* session) const;
    // The own player has a powerup choice open that was not put off.
    bool choicePending(const vxm::Session& session) const;

    // ---- Screens ----
    void showError(const std::string& title, const std::string& text, bool retry);
    void applySettings();
    void onAction(ScreenAction action);

    // ---- State, in declaration order: destruction runs in reverse ----
    Options options;
    Settings* settings;
    AudioEngine audio;
    WorldView worldView;
    Effects effects;
    HudState hud;
    PanelState panels;
    std::unique_ptr<vxm::Session> session;
    std::unique_ptr<vxm::LocalSession> demoSession;
    std::array<vxm::BotState, 2> botStates{};  // 0 the title demo, 1 the --demo player
    Screen screen = Screen::Title;
    Screen previousScreen = Screen::Title;
    std::string errorText;
    std::string errorTitle;
    bool errorRetry = false;
    std::string connectAddress;
    std::string nameField;
    std::string baseUrl;
    bool joinedViaOnline = false;
    std::unique_ptr<HttpCall> startupReleaseCheck;  // the release check started with the title
    bool updateFromOnline = false;
    bool restartRequested = false;
    int32_t chosenRole = 0;
    std::vector<uint8_t> visitedRooms;
    uint32_t lastLevelCounter = 0;
    float clock = 0.0f;
    int32_t frameCounter = 0;
    bool quit = false;
    bool escLatch = false;
    bool gamepadAiming = false;
    bool wasDrained = false;
    int16_t aimLock = -1;
    std::vector<AimCandidate> aimCandidates;
    bool lightsOutShown = false;
    bool showcaseWarp = false;
    Vec2 lookAhead;
    bool cursorHidden = false;
    bool cameraSnap = true;
    float padAim = 0.0f;
    // This frame's keys, mouse and gamepad, read once at its start.
    InputFrame input;
    // The frame time of the frame being run, after clamping.
    float frameDt = 0.0f;

private:
    void runScreenLogic(float dt);
    void playStep(float dt);
    void menuStep(float dt);
    void hotKeys();
    void frameTimePreviews();
    ScreenAction drawFrame();
};
