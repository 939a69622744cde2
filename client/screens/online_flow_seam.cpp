// The online flow's operations as far as the menus need them until the flow itself lands: the
// online screen opens with the saved or given sign-in, website calls start, and a join, a sign-out
// or an update offer end where the flow would take over. The online flow replaces this file.
#include "client/client_app.h"
#include "website/api.h"
#include "website/saved_sign_in.h"

void ClientApp::openOnlineScreen() {
    if (!signInLoaded) {
        signInLoaded = true;
        if (!options.token.empty()) {
            signedInName.clear();
            token = options.token;
        } else if (settings->persist) {
            const SavedSignIn saved = loadSavedSignIn(baseUrl);
            signedInName = saved.name;
            token = saved.token;
        }
    }
    switchScreen(Screen::Online);
    if (token.empty()) menu.refocus = true;
}

void ClientApp::startWebsiteCall(int32_t kind, const HttpRequest& request) {
    pendingCallKind = kind;
    pendingCall = std::make_unique<HttpCall>(request);
}

void ClientApp::joinOnline() {
    if (token.empty()) {
        openOnlineScreen();
        return;
    }
    showError("COULD NOT CONNECT", "Online play is not part of this build yet.", true);
}

void ClientApp::signOut() {
    signedInName.clear();
    token.clear();
    pendingCall.reset();
    pendingCallKind = 0;
    if (session) leaveGame();
    openOnlineScreen();
    formError = "Signed out.";
}

void ClientApp::openUpdate(bool fromOnline) {
    updateFromOnline = fromOnline;
    install.reset();
    updateMessage.clear();
    updateBytesDone = 0;
    updateBytesTotal = offeredRelease.size;
    updateScreenMode = 0;
    switchScreen(Screen::Update);
}
