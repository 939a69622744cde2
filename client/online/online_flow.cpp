// The road from the title screen into an online game: sign-in to the website (with a second factor
// when the account has one), the release check, the game ticket, the connection, and what happens
// when any of them fails. Everything here runs on the main thread; only the website calls run as
// background jobs, and the frame polls the one pending call once a frame.
#include <utility>

#include "client/client_app.h"
#include "session/net_address.h"
#include "session/remote_session.h"
#include "session/text.h"
#include "website/saved_sign_in.h"

namespace {

constexpr const char* kNoKeyring =
    "This computer has no keyring to keep your sign-in in, so you will sign in again next time.";
constexpr const char* kNonsenseAnswer = "The website's answer made no sense to the game. Try again later.";
constexpr const char* kCouldNotConnect = "COULD NOT CONNECT";
constexpr float kServerDownRetrySeconds = 60.0f;

}  // namespace

bool ClientApp::keepsSavedSignIn() const { return settings->persist && options.token.empty(); }

void ClientApp::startWebsiteCall(int32_t kind, const HttpRequest& request) {
    pendingCallKind = kind;
    pendingCall = std::make_unique<HttpCall>(request);
}

void ClientApp::dropWebsiteCall() {
    pendingCall.reset();
    pendingCallKind = WebsiteCallKind::None;
}

void ClientApp::openOnlineScreen() {
    if (!signInLoaded) {
        signInLoaded = true;
        if (!options.token.empty()) {
            // A token given for this run stands alone: the credential store is not even read.
            signedInName.clear();
            token = options.token;
        } else if (settings->persist) {
            const SavedSignIn saved = loadSavedSignIn(baseUrl);
            signedInName = saved.name;
            token = saved.token;
        }
    }
    switchScreen(Screen::Online);
    // The form's first field takes the keyboard.
    if (token.empty()) menu.refocus = true;
}

void ClientApp::joinOnline() {
    if (token.empty()) {
        openOnlineScreen();
        return;
    }
    settings->role = chosenRole;
    settings->save();
    joinedViaOnline = true;
    joinFailureText.clear();
    refusalText.clear();
    serverVersion.clear();
    // The join asks for the latest release itself; the start-up check's answer would only repeat it.
    startupReleaseCheck.reset();
    updateAvailable = false;
    startWebsiteCall(WebsiteCallKind::ReleaseCheck, latestReleaseRequest(baseUrl));
    connectingTitle = "SIGNING IN";
    switchScreen(Screen::Connecting);
}

void ClientApp::connectToServer(const std::string& address, const std::string& playerName,
                                const std::string& ticket) {
    if (!demoSession) startTitleDemo();
    std::string host;
    uint16_t port = vxm::kDefaultGamePort;
    if (!vxm::parseAddress(address, host, port)) {
        showError(kCouldNotConnect,
                  address.empty() ? "The website did not say where the game server is."
                                  : "'" + address + "' is not a server address.",
                  joinedViaOnline);
        return;
    }
    settings->name = vxm::sanitizePlayerName(nameField);
    settings->role = chosenRole;
    settings->save();
    connectAddress = address;
    session.reset();  // an older connection goes before the new one opens
    session = std::make_unique<vxm::RemoteSession>(host, port, vxm::sanitizePlayerName(playerName),
                                                   static_cast<uint8_t>(chosenRole), ticket);
    connectingTitle = "CONNECTING";
    switchScreen(Screen::Connecting);
}

void ClientApp::onJoinFailed(const std::string& error, bool answered, const std::string& version) {
    if (joinedViaOnline && !version.empty()) {
        // The server runs another version: a release may bring this client to it.
        refusalText = error;
        serverVersion = version;
        connectingTitle = "CHECKING FOR UPDATES";
        startWebsiteCall(WebsiteCallKind::ReleaseCheck, latestReleaseRequest(baseUrl));
    } else if (joinedViaOnline && !answered) {
        // Nothing answered: the website can tell whether the servers are down on purpose.
        joinFailureText = error;
        connectingTitle = "CHECKING THE SERVER";
        startWebsiteCall(WebsiteCallKind::Status, statusRequest(baseUrl));
    } else {
        showError(kCouldNotConnect, error, joinedViaOnline);
    }
}

void ClientApp::pollWebsite() {
    if (!pendingCall || !pendingCall->done()) return;
    const ApiResult result = readApiResult(baseUrl, pendingCall->result());
    const int32_t kind = pendingCallKind;
    dropWebsiteCall();

    switch (kind) {
    case WebsiteCallKind::SignIn:
    case WebsiteCallKind::TwoFactor: {
        const bool ok = result.kind == ApiResult::Ok;
        const std::string newToken = ok ? result.json.stringMember("token") : std::string();
        const std::string pending = ok ? result.json.stringMember("pending") : std::string();
        if (!newToken.empty()) {
            signedInName = result.json.stringMember("name");
            token = newToken;
            passwordField.clear();
            codeField.clear();
            pendingTwoFactor.clear();
            formError.clear();
            if (keepsSavedSignIn() && !saveSavedSignIn(SavedSignIn{signedInName, token}, baseUrl))
                formError = kNoKeyring;
            menu.reset();
        } else if (!pending.empty()) {
            pendingTwoFactor = pending;
            codeField.clear();
            menu.reset();
            menu.refocus = true;
        } else {
            formError = ok ? std::string(kNonsenseAnswer) : result.message;
            if (kind == WebsiteCallKind::TwoFactor && result.errorCode != "code") {
                // Anything but a wrong code (an expired pending sign-in, say) starts over.
                pendingTwoFactor.clear();
                codeField.clear();
            }
            if (result.errorCode == "code") codeField.clear();
            if (result.errorCode == "credentials") passwordField.clear();
        }
        break;
    }
    case WebsiteCallKind::Ticket:
        if (result.kind == ApiResult::Ok) {
            const std::string name = result.json.stringMember("name");
            if (!name.empty() && name != signedInName) {
                signedInName = name;
                if (keepsSavedSignIn()) saveSavedSignIn(SavedSignIn{signedInName, token}, baseUrl);
            }
            connectToServer(result.json.stringMember("server"), signedInName, result.json.stringMember("ticket"));
        } else if (result.errorCode == "signed_out") {
            // The website ended this sign-in: the saved copy is no good any more either.
            if (keepsSavedSignIn()) forgetSavedSignIn(baseUrl);
            signedInName.clear();
            token.clear();
            openOnlineScreen();
            formError = result.message;
        } else {
            showError(kCouldNotConnect, result.message, true);
        }
        break;
    case WebsiteCallKind::Status: {
        std::string message;
        const ServerStatus status = readServerStatus(result, message);
        if (status == ServerStatus::Offline || status == ServerStatus::Maintenance) {
            serverDownTitle = status == ServerStatus::Maintenance ? "DOWN FOR MAINTENANCE" : "SERVER CURRENTLY DOWN";
            serverDownText = message;
            serverDownCountdown = kServerDownRetrySeconds;
            switchScreen(Screen::ServerDown);
        } else if (status == ServerStatus::Unknown && result.kind != ApiResult::Ok) {
            showError(kCouldNotConnect,
                      "Could not reach the game server, nor " + websiteHost(baseUrl) +
                          ". Check your internet connection.",
                      true);
        } else if (status == ServerStatus::Unknown) {
            showError(kCouldNotConnect, joinFailureText, true);
        } else {
            std::string host;
            uint16_t port = vxm::kDefaultGamePort;
            if (!vxm::parseAddress(connectAddress, host, port)) port = vxm::kDefaultGamePort;
            showError(kCouldNotConnect,
                      "The server is up, but the game could not reach it. Something on the way may be blocking "
                      "UDP port " +
                          std::to_string(port) + ".",
                      true);
        }
        break;
    }
    case WebsiteCallKind::ReleaseCheck: {
        const bool taken = takeOfferedRelease(result);
        const int newer = taken ? update::compareVersions(offeredRelease.version, std::string(vxm::kGameVersion)) : 0;
        // The server's own version is offered even when it is older: that is what it takes to play there.
        if (taken && newer != 0 && (newer > 0 || offeredRelease.version == serverVersion)) {
            openUpdate(true);
        } else if (!refusalText.empty()) {
            showError(kCouldNotConnect, std::exchange(refusalText, std::string()), true);
        } else {
            startWebsiteCall(WebsiteCallKind::Ticket, ticketRequest(baseUrl, token));
        }
        break;
    }
    default:
        break;
    }
}

void ClientApp::signOut() {
    // Nobody waits for the website to forget the token; this side forgets it at once either way.
    if (!token.empty()) HttpCall dropped(signOutRequest(baseUrl, token));
    if (keepsSavedSignIn()) forgetSavedSignIn(baseUrl);
    signedInName.clear();
    token.clear();
    dropWebsiteCall();
    if (session) leaveGame();
    openOnlineScreen();
    formError = "Signed out.";
}
