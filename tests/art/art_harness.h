#pragma once
// Drives level art exactly as the game does: a WorldView with an art factory, a session showing a
// fixed map, and the world frame, one call per frame with the camera moved by updateCamera and the
// clock advanced by the frame step. Without a render backend everything is recorded on the CPU.
#include <cmath>
#include <cstdint>

#include "game/level_generator.h"
#include "platform/platform.h"
#include "tests/support/frame_record.h"
#include "tests/support/map_session.h"
#include "world/world_frame.h"
#include "world/world_view.h"

namespace art_test {

inline constexpr int32_t kScreenWidth = 1280;
inline constexpr int32_t kScreenHeight = 720;

// The visible area of a 1280 x 720 window whose camera looks at the point, as the world frame
// computes it at its usual zoom (720 / 780).
inline VisibleArea areaAround(Vec2 camera) {
    const float zoom = 720.0f / 780.0f;
    const float ux0 = camera.x - 640.0f / zoom;
    const float uy0 = camera.y - 360.0f / zoom;
    const float ux1 = camera.x + 640.0f / zoom;
    const float uy1 = camera.y + 360.0f / zoom;
    return VisibleArea{floorCell(ux0) - 1, floorCell(uy0) - 1, floorCell(ux1) + 1, floorCell(uy1) + 1,
                       ux0 - 20.0f,        uy0 - 20.0f,        ux1 + 20.0f,        uy1 + 20.0f};
}

// The level number whose theme entry has this theme id (level n uses entry (n - 1) mod 10).
inline int32_t levelOfTheme(uint8_t themeId) { return static_cast<int32_t>(themeId) + 1; }

inline TileMap themeLevel(uint8_t themeId, uint32_t seed) {
    return generateLevel(seed, levelOfTheme(themeId), GeneratorOptions{});
}

// A deterministic stream of frame steps from 0 to 0.1 s, the exact ends included now and then.
class StepStream {
public:
    explicit StepStream(uint32_t seed) : state_(seed | 1u) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        const uint32_t pick = state_ >> 24;
        if (pick < 8) return 0.0f;
        if (pick < 16) return 0.1f;
        return static_cast<float>(state_ >> 8 & 0xFFFFu) / 65535.0f * 0.1f;
    }

private:
    uint32_t state_;
};

// A camera target that sweeps the whole level and margin units beyond every edge.
inline Vec2 sweepPoint(const TileMap& map, float t, float margin) {
    const float w = static_cast<float>(map.width) * kTileSizeF + 2.0f * margin;
    const float h = static_cast<float>(map.height) * kTileSizeF + 2.0f * margin;
    return Vec2{-margin + w * (0.5f + 0.5f * std::sin(t * 0.23f)), -margin + h * (0.5f + 0.5f * std::sin(t * 0.37f + 1.0f))};
}

class ArtHarness {
public:
    ArtHarness(TileMap map, ThemeArtFactory factory) : session(std::move(map)) {
        Platform::setWindowlessSize(kScreenWidth, kScreenHeight);
        view.artFactory = factory;
    }

    // One world frame after step seconds, the camera easing toward target.
    void frame(float step, Vec2 target, bool snap = false) {
        view.clock += step;
        view.updateCamera(step, target, Vec2{}, snap);
        beginFrame();
        drawWorld(view, session, effects);
    }
    testing_support::FrameRecord record() const { return testing_support::recordScreenList(); }

    testing_support::MapSession session;
    WorldView view;
    Effects effects;
};

}  // namespace art_test
