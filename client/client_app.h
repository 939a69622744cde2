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
#include "client/screens/debug_menu.h"
#include "client/screens/screen.h"
#include "client/settings.h"
#include "client/ui/menu_nav.h"
#include "client/ui/sound_out.h"
#include "session/autopilot.h"
#include "session/local_session.h"
#include "session/session.h"
#include "update/release.h"
#include "update/update_job.h"
#include "website/api.h"
#include "website/http_call.h"
#include "world/anim_clock.h"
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

// The website call the online flow is waiting for (ClientApp::pendingCallKind); at most one at a
// time, 0 while none is.
struct WebsiteCallKind {
    enum : int32_t { None = 0, SignIn = 1, TwoFactor = 2, Ticket = 3, Status = 4, ReleaseCheck = 5 };
};

// What main starts after an update was installed: the program's own arguments, in order, and
// "--online" once more when the update was found while joining online play (once only).
std::vector<std::string> restartArguments(const std::vector<std::string>& args, bool fromOnline);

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
    // Turns one event of the session into effects, texts, HUD notices, shake and sound; sound off
    // (the title demo) also leaves out every toast, banner and text meant for a player.
    void presentEvent(const GameEvent& event, vxm::Session& session, bool sound);

    // ---- Input ----
    vxm::ControlState readInput(vxm::Session& session);
    vxm::ControlState botInput(vxm::BotState& state, vxm::Session& session);
    void handlePlayKeys(vxm::Session& session);
    // The clock the world, the HUD and the effects animate by: clock run round the drawing's
    // period, so that it keeps every frame step in single precision.
    float drawClock() const { return animationClock(clock); }
    // No movement, buttons or weapon change; the aim kept from the view (or 0).
    vxm::ControlState neutralControls(const vxm::Session* session) const;
    // The own player has a powerup choice open that was not put off.
    bool choicePending(const vxm::Session& session) const;
    // The left button went down on the waiting-powerup badge this frame.
    bool badgeClicked(const vxm::Session& session) const;

    // ---- Screens ----
    void showError(const std::string& title, const std::string& text, bool retry);
    void applySettings();
    // Carries out what the screen of this frame asked for; after the frame is presented.
    void onAction(ScreenAction action);
    // Settings' name from the name field, cleaned, and the settings saved.
    void takePlayerName();
    // A menu screen with its first widget focused and no field edited.
    void switchScreen(Screen next);
    void openDebugMenu();
    void closeDebugMenu();
    void drawDebugMenu();

    // ---- Online flow: sign-in, ticket, join, and what a failed join does ----
    void openOnlineScreen();
    // Abandons the pending call, if any, and starts this one (a WebsiteCallKind).
    void startWebsiteCall(int32_t kind, const HttpRequest& request);
    // Forgets the pending call; its job finishes on its own thread and nobody reads the answer.
    void dropWebsiteCall();
    void joinOnline();
    void connectToServer(const std::string& address, const std::string& playerName, const std::string& ticket);
    void onJoinFailed(const std::string& error, bool answered, const std::string& version);
    // Once a frame: reads the pending call's answer when it is there; never waits.
    void pollWebsite();
    void signOut();
    // The sign-in is ours to save and forget: a --token run leaves the credential store alone.
    bool keepsSavedSignIn() const;

    // ---- Update offer ----
    bool takeOfferedRelease(const ApiResult& result);
    void openUpdate(bool fromOnline);
    // Once a frame, after pollWebsite: the start-up release check and the installer's progress.
    void pollUpdate();

    // ---- State, in declaration order: destruction runs in reverse ----
    Options options;
    Settings* settings;
    AudioEngine audio;
    // Every sound of the menus and the event presentation goes through sound (a test records it).
    EngineSoundOut engineSound{audio};
    SoundOut* sound = &engineSound;
    MenuNav menu;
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
    std::string signedInName;
    std::string token;  // the website session; empty when signed out
    bool signInLoaded = false;
    bool joinedViaOnline = false;
    std::string loginField;
    std::string passwordField;
    std::string codeField;
    std::string pendingTwoFactor;
    std::string formError;
    int32_t pendingCallKind = 0;  // 0 while no website call is pending
    std::unique_ptr<HttpCall> pendingCall;
    std::string connectingTitle;
    std::string joinFailureText;
    std::string serverDownTitle;
    std::string serverDownText;
    float serverDownCountdown = 0.0f;  // seconds until the next join attempt
    update::Release offeredRelease;
    std::unique_ptr<HttpCall> startupReleaseCheck;  // the release check started with the title
    bool updateAvailable = false;
    std::unique_ptr<update::Install> install;
    bool updateFromOnline = false;
    std::string refusalText;
    std::string serverVersion;
    int32_t updateScreenMode = 0;  // 0 offer, 1 downloading, 2 installing, 3 failed
    int64_t updateBytesDone = 0;
    int64_t updateBytesTotal = 0;
    std::string updateMessage;
    bool restartRequested = false;
    int32_t chosenRole = 0;
    std::vector<uint8_t> visitedRooms;
    uint32_t lastLevelCounter = 0;
    // Seconds since start: the sum of the clamped frame times. A double, so that frame steps keep
    // adding up however long the game runs; the drawing reads it through drawClock.
    double clock = 0.0;
    float rechargeEffectTimer = 0.0f;
    float stepEffectsTimer = 0.0f;
    int32_t frameCounter = 0;
    bool quit = false;
    bool escLatch = false;
    bool gamepadAiming = false;
    // The left button went down on the interface (a menu button, a powerup card, the waiting
    // badge, a panel), not on the game: it fires nothing until it comes up again.
    bool fireHeldBack = false;
    // This frame's left press became a shot.
    bool pressFired = false;
    bool wasDrained = false;
    int16_t aimLock = -1;
    std::vector<AimCandidate> aimCandidates;
    bool lightsOutShown = false;
    DebugMenu debugMenu;
    bool showcaseWarp = false;
    Vec2 lookAhead;
    bool cursorHidden = false;
    bool cameraSnap = true;
    float padAim = 0.0f;
    // The keys a release must be signed with and where an installation goes: the game's own
    // unless a test points them elsewhere.
    std::vector<update::ReleaseKey> releaseKeys = update::releaseKeys();
    update::InstallOptions installOptions;
    // This frame's keys, mouse and gamepad, read once at its start.
    InputFrame input;
    // The frame time of the frame being run, after clamping.
    float frameDt = 0.0f;

private:
    void runScreenLogic(float dt);
    void playStep(float dt);
    void menuStep(float dt);
    // The Connecting screen's session: into the game once it plays, to onJoinFailed once it fails.
    void connectStep(float dt);
    void hotKeys();
    void frameTimePreviews();
    ScreenAction drawFrame();
};
