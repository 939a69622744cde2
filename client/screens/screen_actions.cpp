// The one dispatcher of the screens' actions, run after the frame is presented: every transition
// between menu screens, every start of a sign-in call and every way into and out of a game chosen in
// a menu passes through here.
#include "client/client_app.h"
#include "platform/platform.h"
#include "session/text.h"
#include "website/api.h"

namespace {

constexpr int32_t kCallSignIn = 1;
constexpr int32_t kCallTwoFactor = 2;

}  // namespace

void ClientApp::switchScreen(Screen next) {
    screen = next;
    menu.reset();
    // Outside a game the title demo always runs behind the menus.
    if (next == Screen::Title && !session && !demoSession) startTitleDemo();
}

void ClientApp::takePlayerName() {
    settings->name = vxm::sanitizePlayerName(nameField);
    settings->save();
}

void ClientApp::onAction(ScreenAction action) {
    switch (action) {
    case ScreenAction::None:
        break;
    case ScreenAction::SinglePlayer:
        startSinglePlayer();
        break;
    case ScreenAction::Online:
        openOnlineScreen();
        break;
    case ScreenAction::Settings:
        previousScreen = screen;
        switchScreen(Screen::Settings);
        break;
    case ScreenAction::Controls:
        switchScreen(Screen::Controls);
        break;
    case ScreenAction::Back:
        switch (screen) {
        case Screen::Online:
            pendingCall.reset();
            pendingCallKind = 0;
            pendingTwoFactor.clear();
            passwordField.clear();
            codeField.clear();
            formError.clear();
            switchScreen(Screen::Title);
            break;
        case Screen::Settings:
            takePlayerName();
            switchScreen(previousScreen);
            break;
        case Screen::Update:
            // Once it is installing, the update cannot be stopped: the screen stays.
            if (install && !install->cancel()) break;
            install.reset();
            switchScreen(updateFromOnline ? Screen::Online : Screen::Title);
            break;
        case Screen::Error:
            switchScreen(errorRetry ? Screen::Online : Screen::Title);
            break;
        case Screen::ServerDown:
            switchScreen(Screen::Online);
            break;
        default:
            switchScreen(Screen::Title);
            break;
        }
        break;
    case ScreenAction::SignIn:
        if (pendingCallKind == 0 && !loginField.empty() && !passwordField.empty()) {
            formError.clear();
            startWebsiteCall(kCallSignIn, signInRequest(baseUrl, loginField, passwordField));
        }
        break;
    case ScreenAction::SubmitCode:
        if (pendingCallKind == 0 && !codeField.empty()) {
            formError.clear();
            startWebsiteCall(kCallTwoFactor, twoFactorRequest(baseUrl, pendingTwoFactor, codeField));
        }
        break;
    case ScreenAction::LeaveCodeStep:
        pendingTwoFactor.clear();
        codeField.clear();
        formError.clear();
        menu.reset();
        menu.refocus = true;
        break;
    case ScreenAction::JoinOnline:
    case ScreenAction::Retry:
        joinOnline();
        break;
    case ScreenAction::SignOut:
        signOut();
        break;
    case ScreenAction::Cancel:
        pendingCall.reset();
        pendingCallKind = 0;
        if (joinedViaOnline) {
            session.reset();
            switchScreen(Screen::Online);
        } else {
            leaveGame();
        }
        break;
    case ScreenAction::Resume:
        if (screen == Screen::Settings) takePlayerName();
        if (!session) {
            // Nothing to go back into: a game that vanished leaves for the title.
            leaveGame();
            break;
        }
        screen = Screen::Playing;
        session->setPaused(false);
        break;
    case ScreenAction::LeaveGame:
        leaveGame();
        break;
    case ScreenAction::OpenUpdate:
        openUpdate(updateFromOnline);
        break;
    case ScreenAction::DownloadPage:
        Platform::openUrl(offeredRelease.page.empty() ? baseUrl + "/download" : offeredRelease.page);
        break;
    case ScreenAction::Quit:
        quit = true;
        break;
    default:
        break;
    }
}
