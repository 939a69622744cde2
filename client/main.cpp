// The game client vexmor: start-up, the frame loop and shutdown, in a fixed order.
#include <cstdio>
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
    waitForBackgroundJobs(1000);
    stopBackgroundJobs();
    shutdownRenderer();
    setRenderBackend(nullptr);
    Platform::shutdown();

    if (restart) {
        std::vector<std::string> again = args;
        bool hasOnline = false;
        for (const std::string& a : again) hasOnline = hasOnline || a == "--online";
        if (fromOnline && !hasOnline) again.push_back("--online");
        if (!update::restartGame(again))
            std::fputs("The game is updated, but could not start again: start it yourself.\n", stderr);
    }
    return 0;
}
