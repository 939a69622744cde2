#pragma once
// A ClientApp made without a window: the frame's logic and drawing run into the CPU draw lists,
// the settings are never saved, the audio engine stays unstarted (it still keeps the wanted music
// and volumes).
#include <cstdlib>
#include <memory>

#include "client/client_app.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "website/background_jobs.h"

// The release check that a title screen starts goes to a closed local port, never out.
inline Options quietOptions() {
    Options o;
    o.api = "http://127.0.0.1:9";
    return o;
}

inline Options playOptions(uint32_t seed = 7) {
    Options o;
    o.play = true;
    o.hasSeed = true;
    o.seed = seed;
    return o;
}

struct TestApp {
    explicit TestApp(const Options& options) {
        // No sound: a driver that does not exist leaves the engine unstarted, as on a machine
        // without an audio device, and spares every test the synthesis of all the effects.
        setenv("SDL_AUDIO_DRIVER", "vexmor-silent", 1);
        setRenderBackend(nullptr);
        Platform::setWindowlessSize(1280, 720);
        settings.persist = false;
        app = std::make_unique<ClientApp>(options, &settings);
    }
    // As main ends: the website calls the app started (the release check) finish or are stopped
    // before the process tears down what they use.
    ~TestApp() {
        app.reset();
        waitForBackgroundJobs(1000);
        stopBackgroundJobs();
    }
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    ClientApp& operator*() { return *app; }
    ClientApp* operator->() { return app.get(); }

    vxm::LocalSession& local() { return static_cast<vxm::LocalSession&>(*app->session); }
    PlayerState& player() { return *local().world().findPlayer(local().playerId()); }
    Vec2 position() { return app->session->view().own.movement.position; }
    // A camera at zoom 1 centred on the player, so the pointer's offset from (640, 360) is its
    // offset from the player in world units.
    void centreCamera() {
        app->worldView.camera.centre = {640.0f, 360.0f};
        app->worldView.camera.position = position();
        app->worldView.camera.zoom = 1.0f;
    }
    // Points the mouse at an offset from the player in world units.
    void pointAt(float dx, float dy) { app->input.mouse = {640.0f + dx, 360.0f + dy}; }

    Settings settings;
    std::unique_ptr<ClientApp> app;
};
