// The client's frame on level 3 at 1280x720: reading the input, stepping the single player game,
// recording the world and the HUD, and submitting to the GPU. Needs a display (run it under
// xvfb-run for lavapipe). The time reported is the main thread's CPU time per frame, so the GPU's
// own work (lavapipe's rasteriser threads) is left out; the wall time per frame is a counter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "client/client_app.h"
#include "platform/platform.h"
#include "render/renderer.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_ClientFrameLevel3(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    if (!Platform::start(1280, 720, "vex-mor frame benchmark")) {
        state.SkipWithError("no window");
        return;
    }
    GpuRenderer renderer;
    setRenderBackend(&renderer);
    if (!initRenderer(Platform::window())) {
        state.SkipWithError("no graphics");
        setRenderBackend(nullptr);
        Platform::shutdown();
        return;
    }
    Platform::setFrameRateCap(0);
    Settings settings;
    settings.persist = false;
    Options options;
    options.play = true;
    options.level = 3;
    options.hasSeed = true;
    options.seed = 7;
    options.mute = true;
    double wall = 0.0;
    int64_t frames = 0;
    {
        ClientApp app(options, &settings);
        for (int i = 0; i < 60; ++i) {
            Platform::nextFrame();
            app.frame();
        }
        for (auto _ : state) {
            const double cpu0 = threadSeconds();
            const double wall0 = wallSeconds();
            Platform::nextFrame();
            app.frame();
            state.SetIterationTime(threadSeconds() - cpu0);
            wall += wallSeconds() - wall0;
            ++frames;
        }
    }
    state.counters["wall_ms"] = frames > 0 ? wall * 1000.0 / static_cast<double>(frames) : 0.0;
    shutdownRenderer();
    setRenderBackend(nullptr);
    Platform::shutdown();
}
BENCHMARK(BM_ClientFrameLevel3)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
