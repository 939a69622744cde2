// One client frame: frame time, audio, hot keys, the current screen's logic (stepping the game or
// the title demo), the lost-connection check, the cursor, drawing and presenting, and last the
// action the screen asked for.
#include <algorithm>
#include <cmath>

#include "client/client_app.h"
#include "client/game_start.h"
#include "client/hud/action_bar.h"
#include "client/hud/hud_draw.h"
#include "client/hud/party_frames.h"
#include "client/hud/panels.h"
#include "client/interaction.h"
#include "client/events/presentation.h"
#include "client/screens/menu_screens.h"
#include "platform/platform.h"
#include "session/remote_session.h"
#include "world/world_frame.h"

namespace {

constexpr const char* kClosetPrompt = "E    OPEN THE CLOSET";
constexpr const char* kTerminalPrompt = "E    TRADE AT THE TERMINAL";

bool isPlaying(int status) { return status == static_cast<int>(vxm::SessionStatus::Playing); }

// The frame on which a --show event starts: the number after "@", else 30.
int32_t showEventFrame(const std::string& show) {
    // Reads the digits after "@" and stops at the first non-digit, capping at INT32_MAX.
    // "meteor@120" gives 120, and "meteor@" gives 0.
    const size_t at = show.find('@');
    if (at == std::string::npos) return 30;
    int64_t n = 0;
    for (size_t i = at + 1; i < show.size() && show[i] >= '0' && show[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (show[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(n);
}

}  // namespace

// A prefix match, so "meteor@90" yields 1. A string that starts with no name yields 6, which
// callers treat as no event.
int32_t showEventIndex(const std::string& show) {
    static constexpr const char* kEvents[6] = {"raid", "meteor", "portal", "flare", "breach", "wheel"};
    for (int32_t i = 0; i < 6; ++i) {
        if (show.rfind(kEvents[i], 0) == 0) return i;
    }
    return 6;
}

void ClientApp::frame() { frameWith(InputFrame::fromPlatform(), Platform::frameSeconds()); }

void ClientApp::frameWith(const InputFrame& in, float seconds) {
    input = in;
    // fireHeldBack stays set until the left button is released, and pressFired is cleared each
    // frame before the screen logic may set it.
    if (!input.mouseDown[0]) fireHeldBack = false;
    pressFired = false;
    // The first frame measures 0 and a stall can last seconds: neither may stop or burst the game.
    const float dt = std::isfinite(seconds) ? std::clamp(seconds, 0.0005f, 0.1f) : 0.0005f;
    frameDt = dt;
    // clock sums the clamped frame times, not wall time.
    clock += dt;
    worldView.clock = drawClock();
    audio.update(dt);
    hotKeys();
    // Screen logic runs before the failure check, so a session that fails during this frame's step
    // is caught in the same frame.
    runScreenLogic(dt);
    pollWebsite();
    pollUpdate();

    const bool inGame = screen == Screen::Playing || screen == Screen::Pause || screen == Screen::Debug ||
                        screen == Screen::Settings;
    if (session && inGame && session->status() == static_cast<int>(vxm::SessionStatus::Failed)) {
        // The retry choice and the error text are read before leaveGame, so they come from the
        // session that failed.
        const bool retry = joinedViaOnline;
        const std::string text = session->error();
        leaveGame();
        showError("CONNECTION LOST", text, retry);
    }

    // The cursor hides only in live play with no demo, no open panel, no pending choice and no
    // party member under the pointer. The platform is told only when this changes.
    const bool hide = screen == Screen::Playing && !options.demo && !anyPanelOpen(panels) &&
                      !(session && isPlaying(session->status()) && choicePending(*session)) && hud.hoveredMember == 0;
    if (hide != cursorHidden) {
        Platform::showCursor(!hide);
        cursorHidden = hide;
    }

    const ScreenAction action = drawFrame();
    // A left press that did not become a shot went to the interface: a button (RESUME, SINGLE
    // PLAYER, the debug menu's), a powerup card, the waiting badge, a panel. The game that this
    // press resumes or starts must not read the still-held button as fire.
    if (input.mouseClicked[0] && !pressFired) fireHeldBack = true;
    ++frameCounter;
    // With a frame limit set, the last frame writes the screenshot if a path was given; the
    // screen's action still runs before the quit.
    if (options.frames >= 1 && frameCounter >= options.frames) {
        endFrame(options.screenshot.empty() ? nullptr : options.screenshot.c_str());
        onAction(action);
        quit = true;
    } else {
        endFrame(nullptr);
        onAction(action);
    }
}

void ClientApp::hotKeys() {
    // Set fresh every frame; code that handles Esc clears it so no later step reacts to the same
    // press.
    escLatch = input.pressed(key::Escape) || input.padHit(pad::Start);
    const bool alt = input.down(key::LeftAlt) || input.down(key::RightAlt);
    // F11 or Alt with Return toggles fullscreen and applies the settings at once.
    if (input.pressed(key::F11) || (input.pressed(key::Return) && alt)) {
        settings->fullscreen = !settings->fullscreen;
        applySettings();
    }
    // While a field is edited, M is a letter.
    if (input.pressed(key::M) && menu.edit < 0) {
        options.mute = !options.mute;
        audio.setMuted(options.mute);
    }
}

void ClientApp::runScreenLogic(float dt) {
    switch (screen) {
    case Screen::Playing:
        playStep(dt);
        return;
    case Screen::Debug:
        // Esc in the debug menu closes it together with every panel; Grave or F1 closes only the
        // menu.
        if (escLatch) {
            escLatch = false;
            closeDebugMenu();
            panels.character = panels.bag = panels.terminal = false;
            return;
        }
        if (input.pressed(key::Grave) || input.pressed(key::F1)) {
            closeDebugMenu();
            return;
        }
        // The game keeps being stepped behind the debug and pause screens, with neutral controls
        // so that held keys do not act on it.
        if (session) stepSession(*session, dt, neutralControls(session.get()), true);
        return;
    case Screen::Pause:
        if (session) stepSession(*session, dt, neutralControls(session.get()), true);
        return;
    case Screen::Settings:
        // Settings opened from Pause keeps the running game stepped; opened from anywhere else, it
        // runs menu logic.
        if (session && isPlaying(session->status()) && previousScreen == Screen::Pause) {
            stepSession(*session, dt, neutralControls(session.get()), true);
            return;
        }
        menuStep(dt);
        return;
    default:
        menuStep(dt);
        return;
    }
}

void ClientApp::menuStep(float dt) {
    if (demoSession) {
        // The demo is driven by bot state 0, while the Playing screen's demo mode uses state 1.
        const vxm::ControlState controls = botInput(botStates[0], *demoSession);
        stepSession(*demoSession, dt, controls, false);
        // The demo only ever shows the first two levels of a run.
        if (demoSession->world().level > 2) startTitleDemo();
    }
    if (screen == Screen::Connecting && session) connectStep(dt);
    // The server-down screen retries joinOnline once its countdown runs out, except when the
    // "down" show option holds the screen.
    if (screen == Screen::ServerDown && options.show != "down") {
        serverDownCountdown -= dt;
        if (serverDownCountdown <= 0.0f) joinOnline();
    }
}

void ClientApp::connectStep(float dt) {
    // A joining session is only stepped: nothing it reports is shown before the game starts.
    session->update(dt, vxm::ControlState{});
    const int status = session->status();
    if (isPlaying(status)) {
        enterGame();
        if (options.show == "pause") screen = Screen::Pause;
    } else if (status == static_cast<int>(vxm::SessionStatus::Failed)) {
        bool answered = true;
        std::string version;
        // Only a remote session can tell whether the server answered and its version; any other
        // session counts as answered with an empty version.
        if (const auto* remote = dynamic_cast<const vxm::RemoteSession*>(session.get())) {
            answered = remote->serverAnswered();
            version = remote->serverVersion();
        }
        const std::string error = session->error();
        // The session is dropped before onJoinFailed runs, so the handler sees no session left.
        session.reset();
        onJoinFailed(error, answered, version);
    }
}

void ClientApp::playStep(float dt) {
    // The fast option runs several steps per frame, each with the same dt. The loop stops early if
    // a step ends the session or leaves the Playing screen.
    const int32_t steps = std::max(1, options.fast);
    for (int32_t i = 0; i < steps && session && screen == Screen::Playing; ++i) {
        vxm::ControlState controls;
        // Demo mode plays with the bot, an open panel or pending choice feeds neutral controls,
        // and otherwise the player's input is read.
        if (options.demo)
            controls = botInput(botStates[1], *session);
        else if (anyPanelOpen(panels) || choicePending(*session))
            controls = neutralControls(session.get());
        else
            controls = readInput(*session);
        stepSession(*session, dt, controls, true);
    }
    if (!session) return;

    if (!options.demo) {
        if (input.pressed(key::C)) {
            panels.character = !panels.character;
            audio.play(kSoundUiClick, 0.6f, 0.0f, 1.0f);
        }
        if (input.pressed(key::I)) {
            panels.bag = !panels.bag;
            audio.play(kSoundUiClick, 0.6f, 0.0f, 1.0f);
        }
        const int32_t closet = nearestCloset(*session);
        const bool terminal = isNearTerminal(*session);
        std::string prompt;
        // When a closet and the terminal are both near, E opens the closet. Opening the terminal
        // also opens the bag, and its prompt stays empty while it is open.
        if (input.pressed(key::E) || input.padHit(pad::North)) {
            if (closet >= 0) {
                session->command(5, 0, 0);
                prompt = kClosetPrompt;
            } else if (terminal) {
                panels.terminal = !panels.terminal;
                if (panels.terminal) panels.bag = true;
                audio.play(kSoundUiClick, 0.6f, 0.0f, 1.0f);
                prompt = panels.terminal ? "" : kTerminalPrompt;
            }
        } else if (closet >= 0) {
            prompt = kClosetPrompt;
        } else if (terminal && !panels.terminal) {
            prompt = kTerminalPrompt;
        }
        hud.prompt = prompt;
        // Play keys are read only while no panel is open.
        if (!anyPanelOpen(panels)) handlePlayKeys(*session);
    }
    updateHazardAlert(*this, *session);

    frameTimePreviews();
    // With the debug show option, the menu opens on frame 30.
    if (options.show == "debug" && frameCounter == 30 && screen == Screen::Playing) openDebugMenu();
    // Checked again because openDebugMenu or the steps above may have left the Playing screen or
    // ended the session.
    if (!session || screen != Screen::Playing) return;

    // With a panel open, Esc closes every panel and is always used up, so it never also pauses the
    // game.
    if (anyPanelOpen(panels)) {
        if (escLatch) panels.character = panels.bag = panels.terminal = false;
        escLatch = false;
    }
    hud.panelOpen = anyPanelOpen(panels);

    // Only a local session pauses, for a showcase warp, an open panel or a pending choice.
    if (session->isLocal() && screen == Screen::Playing) {
        session->setPaused(showcaseWarp || anyPanelOpen(panels) ||
                           (isPlaying(session->status()) && choicePending(*session)));
    }
    hud.standingsPreview = options.show == "standings";
    hud.scoreboard = options.show == "scores" || input.down(key::Tab) || input.padHeld(pad::Back);

    // Esc with no panel open goes to Pause, pauses the session and resets the menu.
    if (escLatch) {
        escLatch = false;
        screen = Screen::Pause;
        session->setPaused(true);
        menu.reset();
    } else if (!options.demo && (input.pressed(key::Grave) || input.pressed(key::F1))) {
        openDebugMenu();
    }
}

void ClientApp::frameTimePreviews() {
    const std::string& show = options.show;
    if (show == "character" || show == "gear") panels.character = true;
    if (show == "inventory" || show == "gear") {
        panels.bag = true;
        panels.previewTooltip = true;
    }
    if (show == "shop") {
        panels.bag = true;
        panels.terminal = true;
    }
    if (show == "later" || showRestsOnBadge(show)) hud.later = true;
    // The pointer rests on an action slot (tip6 to tip9, later: the waiting powerup) until its
    // tooltip shows.
    int32_t restingSlot = -1;
    // "tip7" rests the pointer on slot 7; any other 4-character "tip" name without a digit rests
    // nowhere.
    if (show.size() == 4 && show.rfind("tip", 0) == 0 && show[3] >= '0' && show[3] <= '9') restingSlot = show[3] - '0';
    if (show == "later") restingSlot = 6;
    if (restingSlot >= 0 && session) {
        const HudContext c = makeHudContext(hudScreenFrom(input), drawClock());
        input.mouse = actionSlotCenter(c, restingSlot, showsEnergyBar(*session));
        Platform::forceMousePosition(input.mouse);
    }
    // "frame2" rests on party frame 2; an index past the last frame is ignored.
    if (show.size() == 6 && show.rfind("frame", 0) == 0 && show[5] >= '0' && show[5] <= '9' && session) {
        // The pointer rests on party frame N, where a healer's beam choice shows.
        const std::vector<PartyFrame> frames = layoutPartyFrames(*session, uiScale());
        const size_t n = static_cast<size_t>(show[5] - '0');
        if (n < frames.size()) {
            const Rect& r = frames[n].rect;
            input.mouse = Vec2{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
            Platform::forceMousePosition(input.mouse);
        }
    }
    if (options.warp == "crowd" && session) {
        // The pointer rests on the ally that a tank's or healer's beam would reach.
        const Vec2 p = session->view().own.movement.position;
        // Roles 1 and 2 aim up and to the right of the player, and any other role aims down and to
        // the left.
        const Vec2 ally = chosenRole == 1 || chosenRole == 2 ? Vec2{p.x + 160.0f, p.y - 60.0f} : Vec2{p.x - 190.0f, p.y + 80.0f};
        const Camera& cam = worldView.camera;
        // World to screen: zoom × (world − camera position) + screen centre.
        Platform::forceMousePosition(Vec2{cam.zoom * (ally.x - cam.position.x) + cam.centre.x,
                                          cam.zoom * (ally.y - cam.position.y) + cam.centre.y});
    }
    const int32_t event = showEventIndex(show);
    // Starts the hazard once, on exactly the chosen frame. The cast to LocalSession is guarded by
    // isLocal.
    if (event < 6 && frameCounter == showEventFrame(show) && session && session->isLocal()) {
        static_cast<vxm::LocalSession&>(*session).world().startHazard(static_cast<uint8_t>(event));
    }
}

ScreenAction ClientApp::drawFrame() {
    beginFrame();
    ScreenAction action = ScreenAction::None;
    const bool gameScreen = screen == Screen::Playing || screen == Screen::Pause || screen == Screen::Debug;
    // The dark rooms' light map goes to its own target before the world is drawn over the screen.
    if (demoSession && !gameScreen)
        worldView.renderLightMap(*demoSession, effects);
    else if (session && isPlaying(session->status()))
        worldView.renderLightMap(*session, effects);
    // Copied before drawWorld runs, so the HUD gets this value whatever drawing does to
    // worldView.camera.
    const Camera camera = worldView.camera;
    menu.scale = uiScale();
    menu.begin(input, frameDt);
    switch (screen) {
    case Screen::Playing:
        if (session) {
            drawWorld(worldView, *session, effects);
            drawHudOn(hudScreenFrom(input), *session, hud, visitedRooms, camera, drawClock());
            if (anyPanelOpen(panels)) {
                drawPausedOverlay(session->isLocal());
                drawInventoryPanels(panels, *session, worldView, audio, uiScale(), hudScreenFrom(input));
            }
            // A toast left by the panels moves into the HUD once and is then cleared.
            if (!panels.toast.empty()) {
                hud.pushToast(panels.toast, 0xff7a8aff, 3.0f);
                panels.toast.clear();
            }
        }
        break;
    case Screen::Pause:
        if (session) {
            drawWorld(worldView, *session, effects);
            drawHud(*session, hud, visitedRooms, camera, drawClock());
        }
        action = drawPauseMenu(*this);
        break;
    case Screen::Debug:
        if (session) {
            drawWorld(worldView, *session, effects);
            drawHudOn(hudScreenFrom(input), *session, hud, visitedRooms, camera, drawClock());
        }
        drawPausedOverlay(true);
        if (session && anyPanelOpen(panels)) {
            // The powerups panel is turned off only while the debug screen draws the panels, then
            // turned back on.
            panels.powerups = false;
            drawInventoryPanels(panels, *session, worldView, audio, uiScale(), hudScreenFrom(input));
            panels.powerups = true;
        }
        drawDebugMenu();
        break;
    default:
        drawMenuBackdrop(*this);
        switch (screen) {
        case Screen::Online: action = drawOnlineScreen(*this); break;
        case Screen::Settings: action = drawSettingsScreen(*this); break;
        case Screen::Controls: action = drawControlsScreen(*this); break;
        case Screen::Connecting: action = drawConnectingScreen(*this); break;
        case Screen::ServerDown: action = drawServerDownScreen(*this); break;
        case Screen::Update: action = drawUpdateScreen(*this); break;
        case Screen::Error: action = drawErrorScreen(*this); break;
        default: action = drawTitleScreen(*this); break;
        }
        break;
    }
    // Closes the menu frame begun above, whichever screen was drawn.
    menu.end();
    return action;
}
