// The world frame over real games: every level of a run, played and drawn headless with the
// light map, must record finite vertices within the frame budget, and the same game, camera and
// clock must record the same vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "session/local_session.h"
#include "tests/support/frame_record.h"
#include "tests/world/target_backend.h"
#include "world/world_frame.h"

namespace {

// Most vertices one world frame (screen and light map together) may record at 1280 x 720.
constexpr int32_t kFrameVertexBudget = 200000;

struct Played {
    std::vector<uint64_t> digests;
    int32_t largest = 0;
    bool finite = true;
    bool lightMapDrawn = false;
};

testing_support::FrameRecord recordList(const DrawList& list) {
    testing_support::FrameRecord r;
    testing_support::Digest d;
    r.vertices = list.vertexCount;
    for (int32_t i = 0; i < list.vertexCount; ++i) {
        const Vertex2D& v = list.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) r.finite = false;
        d.add(v.x);
        d.add(v.y);
        d.add(v.r);
        d.add(v.a);
    }
    r.digest = d.value();
    return r;
}

// Plays a level for frames frames: the player walks a circle firing, three more players stand
// about, the effects store gets sparks, and every few seconds the camera sweeps across the level
// instead of following the player (so every room, dark ones included, comes into view).
Played play(int32_t level, int32_t frames) {
    TargetBackend backend;
    setRenderBackend(&backend);
    Platform::setWindowlessSize(1280, 720);
    WorldConfig config;
    config.runSeed = 0xC0FFEEu + static_cast<uint32_t>(level);
    config.startLevel = level;
    vxm::LocalSession session(config, "Tester");
    for (const char* name : {"Ada", "Bo", "Cy"}) session.world().addPlayer(name, 1);
    WorldView view;
    Effects effects;
    Played out;
    const float dt = 1.0f / 60.0f;
    for (int32_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) * dt;
        vxm::ControlState controls;
        controls.moveX = std::cos(t * 0.7f);
        controls.moveY = std::sin(t * 0.9f);
        controls.aim = t * 1.3f;
        controls.fire = (i / 30) % 2 == 0;
        session.update(dt, controls);
        const vxm::PlayerView& pv = session.view();
        if (i % 20 == 0) effects.spray(pv.own.movement.position, 0xFF40C0FFu, 12, 200.0f, 0.5f, 3.0f, controls.aim, 0.6f);
        effects.update(dt);
        const TileMap& map = session.map();
        const bool sweeping = (i / 240) % 2 == 1;
        const float w = static_cast<float>(map.width) * kTileSizeF;
        const float h = static_cast<float>(map.height) * kTileSizeF;
        const Vec2 target = sweeping ? Vec2{w * (0.5f + 0.5f * std::sin(t * 0.8f)), h * (0.5f + 0.5f * std::cos(t * 0.6f))}
                                     : pv.own.movement.position;
        view.updateCamera(dt, target, Vec2{std::cos(controls.aim) * 200.0f, std::sin(controls.aim) * 200.0f}, false);
        view.clock += dt;
        beginFrame();
        view.renderLightMap(session, effects);
        drawWorld(view, session, effects);
        const testing_support::FrameRecord screen = recordList(screenDrawList());
        testing_support::FrameRecord light;
        if (view.darkInView) {
            light = recordList(*backend.targetList(view.lightMap.id));
            out.lightMapDrawn = true;
        }
        out.digests.push_back(screen.digest ^ (light.digest * 31u));
        out.largest = std::max(out.largest, screen.vertices + light.vertices);
        out.finite = out.finite && screen.finite && light.finite;
    }
    setRenderBackend(nullptr);
    Platform::setWindowlessSize(0, 0);
    return out;
}

}  // namespace

TEST(WorldFrameGame, EveryLevelDrawsFiniteFramesWithinTheBudget) {
    int32_t largest = 0;
    int32_t lit = 0;
    for (int32_t level = 1; level <= 10; ++level) {
        const Played p = play(level, 900);
        EXPECT_TRUE(p.finite) << "level " << level;
        EXPECT_LE(p.largest, kFrameVertexBudget) << "level " << level;
        largest = std::max(largest, p.largest);
        lit += p.lightMapDrawn ? 1 : 0;
        std::printf("[ level %2d ] largest frame %d vertices%s\n", level, p.largest, p.lightMapDrawn ? ", light map drawn" : "");
    }
    RecordProperty("largest_frame_vertices", largest);
    EXPECT_GT(lit, 0) << "no level brought a dark room into view: the light map went untested";
}

TEST(WorldFrameGame, SameGameCameraAndClockGiveTheSameVertices) {
    const Played a = play(3, 400);
    const Played b = play(3, 400);
    EXPECT_EQ(a.digests, b.digests);
}
