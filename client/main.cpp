// The game client vexmor: start-up, the frame loop and shutdown, in a fixed order.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/wav.h"
#include "client/client_app.h"
#include "client/options.h"
#include "client/settings.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/renderer.h"
#include "update/install.h"
#include "update/process.h"
#include "website/api.h"
#include "website/background_jobs.h"
#include "website/http.h"

int main(int argc, char** argv) {
    // What a previous update left behind goes before anything else reads the game folder.
    update::cleanUpAfterUpdate();

    Settings settings;
    settings.load();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const CommandLine line = parseCommandLine(args);
    switch (line.kind) {
    case LaunchKind::Help:
        std::printf("%s\n", helpText(kDefaultWebsiteUrl).c_str());
        return 0;
    case LaunchKind::Refuse:
        std::fputs(line.errorText.c_str(), stderr);
        if (line.helpAfterError) std::printf("%s\n", helpText(kDefaultWebsiteUrl).c_str());
        return 2;
    case LaunchKind::DumpAudio: {
        const bool written = dumpAudio(line.dumpFolder);
        std::puts(written ? "Audio written." : "Could not write audio files (does the directory exist?)");
        return written ? 0 : 1;
    }
    case LaunchKind::Run:
        break;
    }
    const Options& options = line.options;
    // As for other OpenSSL programs, SSL_CERT_FILE names the certificates to trust in place of the
    // system's store (a company's own authority, or a test's local website).
    if (const char* certificates = std::getenv("SSL_CERT_FILE"); certificates && *certificates)
        setTrustedCertificateFile(certificates);
    // Saved with the settings at exit, so a --fullscreen or --windowed sticks.
    settings.fullscreen = resolveFullscreen(line, settings.fullscreen);

    if (!Platform::start(line.width, line.height, "vex-mor")) {
        std::fputs("Could not create a window (is a display available?)\n", stderr);
        return 1;
    }
    GpuRenderer renderer;
    setRenderBackend(&renderer);
    if (!initRenderer(Platform::window())) {
        std::fputs("Could not start the graphics (the game needs Metal on macOS, Vulkan elsewhere)\n", stderr);
        setRenderBackend(nullptr);
        Platform::shutdown();
        return 1;
    }
    int rate = Platform::displayRefreshRate();
    if (options.frames > 0 || rate < 1) rate = 60;
    Platform::setFrameRateCap(rate);
    // A counted run (tests, screenshots) never touches the player's settings or sign-in.
    settings.persist = options.frames == 0;

    bool restart = false;
    bool fromOnline = false;
    {
        ClientApp app(options, &settings);
        if (Platform::nextFrame()) {
            while (!app.quit) {
                app.frame();
                if (!Platform::nextFrame()) break;
            }
        }
        restart = app.restartRequested;
        fromOnline = app.updateFromOnline;
    }
    // The ClientApp has already waited out an installation that had begun swapping files: the game
    // folder is never left half changed. Whatever else still runs has one second in all: to finish,
    // and at the last to stop; nothing here waits longer.
    const bool jobsEnded = endBackgroundJobs(1000);
    shutdownRenderer();
    setRenderBackend(nullptr);
    Platform::shutdown();

    if (restart) {
        if (!update::restartGame(restartArguments(args, fromOnline)))
            std::fputs("The game is updated, but could not start again: start it yourself.\n", stderr);
    }
    if (!jobsEnded) {
        // A job still on its way out (a website call still waiting on the network) must not meet the
        // libraries it uses being torn down by the exit handlers: end the process at once.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
