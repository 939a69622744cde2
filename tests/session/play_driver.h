#pragma once
// Drives an online session in real time with the bot autopilot, as the client's frame loop
// would, and gathers the figures of a run: corrections, round trips, views.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>

#include "loopback.h"
#include "session/autopilot.h"
#include "session/remote_session.h"

namespace loopback {

struct PlayFigures {
    double seconds = 0.0;  // real time played
    float pingMin = 1e9f;
    float pingMax = 0.0f;
    double pingSum = 0.0;
    int pingSamples = 0;
    uint32_t viewsSeen = 0;    // distinct newest views drawn
    uint32_t lastTick = 0;

    float pingMean() const { return pingSamples > 0 ? static_cast<float>(pingSum / pingSamples) : 0.0f; }
};

class PlayDriver {
public:
    explicit PlayDriver(vxm::RemoteSession& session) : session_(session) {}

    // One frame: the bot's controls from what the session shows (neutral until it plays).
    void frame(double dt) {
        vxm::ControlState controls;
        if (session_.state() == vxm::RemoteSession::State::Playing) {
            controls = vxm::botControls(vxm::botInput(bot_, session_.map(), session_.view()));
        }
        // Inputs sent before the first view of a level are not predicted: there is nothing yet
        // to predict from.
        const bool predicting = session_.queuedViewCount() > 0;
        session_.update(static_cast<float>(dt), controls);
        if (predicting) predicted[session_.inputSequence()] = session_.predicted().position;
        if (session_.state() != vxm::RemoteSession::State::Playing) return;
        figures.seconds += dt;
        const float ping = session_.ping();
        if (ping > 0.0f) {
            figures.pingMin = std::min(figures.pingMin, ping);
            figures.pingMax = std::max(figures.pingMax, ping);
            figures.pingSum += ping;
            figures.pingSamples += 1;
        }
        if (session_.view().tick != figures.lastTick) {
            figures.lastTick = session_.view().tick;
            figures.viewsSeen += 1;
        }
    }

    // Runs frames in real time for the given seconds (frame times clamped as the client does),
    // calling between() with the real time passed before each frame; stops early when stop()
    // holds.
    void run(double seconds, const std::function<void(double)>& between,
             const std::function<bool()>& stop = [] { return false; }) {
        double last = nowSeconds();
        const double end = last + seconds;
        while (nowSeconds() < end && !stop()) {
            sleepMs(2);
            const double now = nowSeconds();
            const double passed = now - last;
            last = now;
            between(passed);
            frame(std::clamp(passed, 0.0005, 0.1));
        }
    }

    void print(const char* what) const {
        const vxm::CorrectionStats& c = session_.corrections();
        std::printf("%s: %.1f s played, %u views drawn, round trip %.0f-%.0f ms (mean %.0f), view delay %.0f ms; "
                    "%u views corrected the prediction %u times, largest %.2f units, mean %.3f, %u jumps\n",
                    what, figures.seconds, figures.viewsSeen, figures.pingMin, figures.pingMax, figures.pingMean(),
                    session_.viewDelay() * 1000.0f, c.views, c.corrections, c.largest,
                    c.corrections > 0 ? c.total / static_cast<float>(c.corrections) : 0.0f, c.jumps);
    }

    PlayFigures figures;
    std::map<uint32_t, Vec2> predicted;  // the prediction after each predicted input, by sequence

private:
    vxm::RemoteSession& session_;
    vxm::BotState bot_;
};

}  // namespace loopback
