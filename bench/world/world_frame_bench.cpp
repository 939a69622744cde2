// CPU time to record a busy world frame at 1280 x 720: level 3 (NEON CITY, the costliest built-in
// look with its city backdrop), the player and three companions fighting in a main-path room
// with its enemies awake, sparks, rings and numbers in the effects store. The session is played
// into that moment once; each iteration records one frame with the clock moving on. No GPU.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/platform.h"
#include "session/local_session.h"
#include "world/world_frame.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Battle {
    vxm::LocalSession session;
    WorldView view;
    Effects effects;

    Battle() : session(config(), "Bench") {
        for (const char* name : {"Ada", "Bo", "Cy"}) session.world().addPlayer(name, 0);
        const TileMap& map = session.map();
        const Room& room = map.rooms[static_cast<size_t>(map.mainPath[map.mainPath.size() / 2])];
        const Vec2 centre{(static_cast<float>(room.x) + static_cast<float>(room.w) * 0.5f) * kTileSizeF,
                          (static_cast<float>(room.y) + static_cast<float>(room.h) * 0.5f) * kTileSizeF};
        float dx = 0.0f;
        for (PlayerState& p : session.world().players) {
            p.invincible = 1;
            p.position = Vec2{centre.x + dx, centre.y};
            dx += 50.0f;
        }
        for (int32_t i = 0; i < 180; ++i) {
            vxm::ControlState c;
            c.aim = 0.05f * static_cast<float>(i);
            c.fire = true;
            session.update(kStep, c);
            const Vec2 own = session.view().own.movement.position;
            if (i % 5 == 0) {
                effects.spray(own, 0xFF4DE1FFu, 16, 260.0f, 0.6f, 3.0f, c.aim, 0.5f);
                effects.addRing(own, 10.0f, 90.0f, 0.6f, 0xFF66C4FFu, 3.0f);
                effects.addNumber(static_cast<uint16_t>(1 + i % 7), own, 14.0f, kWhite);
            }
            effects.update(kStep);
            view.updateCamera(kStep, own, Vec2{}, i == 0);
            view.clock += kStep;
        }
        // A few blasts going off right now.
        const Vec2 own = session.view().own.movement.position;
        for (int32_t i = 0; i < 6; ++i) effects.explosion(Vec2{own.x + 60.0f * static_cast<float>(i - 3), own.y - 40.0f}, 50.0f);
        effects.update(kStep);
    }
    static WorldConfig config() {
        WorldConfig c;
        c.runSeed = 4321;
        c.startLevel = 3;
        return c;
    }
};

void busyWorldFrame(benchmark::State& state) {
    setRenderBackend(nullptr);
    Platform::setWindowlessSize(1280, 720);
    Battle battle;
    int32_t vertices = 0;
    for (auto _ : state) {
        battle.view.clock += kStep;
        beginFrame();
        drawWorld(battle.view, battle.session, battle.effects);
        vertices = screenDrawList().vertexCount;
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["enemies"] = static_cast<double>(battle.session.view().enemies.size());
    state.counters["sparks"] = static_cast<double>(battle.effects.sparks.size());
    Platform::setWindowlessSize(0, 0);
}

BENCHMARK(busyWorldFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7);

}  // namespace
