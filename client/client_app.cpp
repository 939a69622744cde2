// The ClientApp's construction and destruction, and the small operations several screens share.
#include "client/client_app.h"

#include <algorithm>
#include <cstdio>

#include "art/theme_art.h"
#include "platform/platform.h"
#include "website/api.h"
#include "session/text.h"

ClientApp::ClientApp(const Options& opts, Settings* s) : options(opts), settings(s) {
    worldView.artFactory = art::makeThemeArt;
    menu.sound = sound;
    // A failed audio device leaves the game silent and nothing else.
    audio.start();
    applySettings();
    audio.setMuted(options.mute);

    nameField = !options.name.empty() ? options.name : settings->name;
    connectAddress = options.connect;
    chosenRole = std::clamp(options.role >= 0 ? options.role : settings->role, 0, 2);
    baseUrl = !options.api.empty() ? options.api : std::string(kDefaultWebsiteUrl);
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();

    if (options.hasConnect) {
        connectToServer(connectAddress, nameField, std::string());
    } else if (options.play || options.demo) {
        startSinglePlayer();
    } else {
        startTitleDemo();
        if (options.frames == 0 && options.show.empty())
            startupReleaseCheck = std::make_unique<HttpCall>(latestReleaseRequest(baseUrl));
        if (options.online) {
            openOnlineScreen();
            if (!token.empty()) joinOnline();
        }
    }
    audio.setMusicMode(kMusicLevel);

    const std::string& show = options.show;
    if (show == "online" || show == "signin" || show == "code") {
        openOnlineScreen();
        if (show != "online") {
            signedInName.clear();
            token.clear();
        }
        if (show == "code") pendingTwoFactor = "shown";
        if (show == "signin") {
            loginField = "pim@example.org";
            passwordField = "pebble5quartz8";
            formError = "That name or email and password don't match an account.";
        }
        if (show == "online" && token.empty()) {
            signedInName = "Pim_99";
            token = "shown";
        }
    } else if (show == "down") {
        screen = Screen::ServerDown;
        serverDownTitle = "DOWN FOR MAINTENANCE";
        serverDownText = "Back in 5 minutes: a new version is on its way.";
        serverDownCountdown = 42.0f;
    } else if (show == "connecting") {
        screen = Screen::Connecting;
        connectingTitle = "SIGNING IN";
    } else if (show == "update" || show == "update-page" || show == "update-failed") {
        offeredRelease.version = "0.9.0";
        screen = Screen::Update;
        updateBytesDone = 7300000;
        updateBytesTotal = 18400000;
        updateScreenMode = show == "update" ? 1 : (show == "update-page" ? 0 : 3);
        if (show == "update-page") updateMessage = "This build of the game doesn't update itself.";
        if (show == "update-failed") updateMessage = "The download is damaged: it isn't what the website said it would be.";
    } else if (show == "help") {
        screen = Screen::Controls;
    } else if (show == "settings") {
        screen = Screen::Settings;
    } else if (show == "pause") {
        // Paused as by Esc: a single player game must not run on behind the menu. A join still
        // connecting is left to reach the game first; the connecting step pauses it once it has.
        if (session && screen == Screen::Playing) {
            screen = Screen::Pause;
            session->setPaused(true);
        }
    } else if (show == "scores") {
        hud.scoreboard = true;
    } else if (show == "standings") {
        hud.standingsPreview = true;
    } else if (show == "notice") {
        hud.noticePreview = true;
    } else if (show == "error") {
        showError("COULD NOT CONNECT",
                  "Could not reach the game server, nor " + websiteHost(baseUrl) + ". Check your internet connection.",
                  true);
    }
}

ClientApp::~ClientApp() {
    settings->name = vxm::sanitizePlayerName(nameField);
    settings->role = chosenRole;
    settings->save();
    if (cursorHidden) Platform::showCursor(true);
    // The members go in reverse order of declaration: the title demo, then the game (an online one
    // disconnects), the HUD, the effects, the world view (its light-map target and level art) and
    // last the audio.
}

std::string formatMegabytes(int64_t bytes) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1000000.0);
    return text;
}

void ClientApp::showError(const std::string& title, const std::string& text, bool retry) {
    errorTitle = title;
    errorText = text;
    errorRetry = retry;
    switchScreen(Screen::Error);
}

void ClientApp::applySettings() {
    audio.setVolumes(settings->master, settings->music, settings->sfx);
    effects.shakeEnabled = settings->shake ? 1 : 0;
    hud.showFps = settings->fps;
    Platform::setFullscreen(settings->fullscreen);
}
