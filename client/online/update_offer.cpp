// When the client offers a new version and how the Update screen drives the installer. The latest
// release is asked for once when the client opens on the title screen and at the start of every
// online join; an offer that passes the checks is downloaded and installed in place while the
// screen shows the progress, and the client then quits so that main starts the new version.
#include "client/client_app.h"
#include "update/install.h"

namespace {

int compareWithOwn(const std::string& version) {
    return update::compareVersions(version, std::string(vxm::kGameVersion));
}

}  // namespace

std::vector<std::string> restartArguments(const std::vector<std::string>& args, bool fromOnline) {
    std::vector<std::string> again = args;
    bool hasOnline = false;
    for (const std::string& a : again) hasOnline = hasOnline || a == "--online";
    if (fromOnline && !hasOnline) again.push_back("--online");
    return again;
}

bool ClientApp::takeOfferedRelease(const ApiResult& result) {
    if (result.kind != ApiResult::Ok) return false;
    update::Release release = update::readRelease(result.json, update::releasePlatform(), releaseKeys);
    if (release.version.empty()) return false;
    offeredRelease = std::move(release);
    return true;
}

void ClientApp::openUpdate(bool fromOnline) {
    updateFromOnline = fromOnline;
    install.reset();
    updateMessage.clear();
    updateBytesDone = 0;
    updateBytesTotal = offeredRelease.size;

    std::string folderProblem;
    if (offeredRelease.url.empty()) {
        updateMessage = "It isn't out for " + update::platformName() + " yet.";
    } else if (!offeredRelease.isSigned) {
        updateMessage = "Its download isn't signed as a release of the game, so the game won't install it itself.";
    } else if (compareWithOwn(offeredRelease.version) < 0) {
        updateMessage = "It is older than yours, and the game updates itself only to newer versions.";
    } else if (installOptions.gameFolder.empty() ? update::checkGameFolderWritable(folderProblem)
                                                 : update::checkGameFolderWritable(installOptions.gameFolder,
                                                                                   folderProblem)) {
        install = std::make_unique<update::Install>(offeredRelease, installOptions);
    } else {
        updateMessage = folderProblem;
    }
    updateScreenMode = install ? 1 : 0;
    switchScreen(Screen::Update);
}

void ClientApp::pollUpdate() {
    if (startupReleaseCheck && startupReleaseCheck->done()) {
        const ApiResult result = readApiResult(baseUrl, startupReleaseCheck->result());
        updateAvailable = takeOfferedRelease(result) && compareWithOwn(offeredRelease.version) > 0;
        startupReleaseCheck.reset();
    }
    // An update found while the player is elsewhere waits until the title screen shows.
    if (updateAvailable && pendingCallKind == WebsiteCallKind::None && screen == Screen::Title) {
        updateAvailable = false;
        openUpdate(false);
    }
    if (!install) return;
    const update::Install::State& state = install->state();
    updateBytesDone = state.bytesDone.load();
    switch (state.phase.load()) {
    case update::InstallPhase::Downloading: updateScreenMode = 1; break;
    case update::InstallPhase::Installing: updateScreenMode = 2; break;
    case update::InstallPhase::Done:
        restartRequested = true;
        quit = true;
        break;
    case update::InstallPhase::Failed:
        // The job wrote its sentence before it published the phase.
        updateScreenMode = 3;
        updateMessage = state.error + ".";
        install.reset();
        break;
    }
}
