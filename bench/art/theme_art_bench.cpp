// The busiest frame of every level-art theme at 1280 x 720: the camera spot (a room or corridor
// centre of the theme's level) whose frame records the most vertices, drawn again and again with
// the clock running at 60 frames a second. Each theme with an art class gets one benchmark,
// ThemeArt/<theme id>.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "art/theme_art.h"
#include "tests/art/art_harness.h"

namespace {

constexpr uint32_t kSeed = 1234;
constexpr float kStep = 1.0f / 60.0f;

std::vector<Vec2> candidateSpots(const TileMap& map) {
    std::vector<Vec2> spots;
    for (const Room& r : map.rooms)
        spots.push_back(Vec2{(static_cast<float>(r.x) + static_cast<float>(r.w) * 0.5f) * kTileSizeF,
                             (static_cast<float>(r.y) + static_cast<float>(r.h) * 0.5f) * kTileSizeF});
    for (const Corridor& c : map.corridors)
        spots.push_back(Vec2{(static_cast<float>(c.x) + static_cast<float>(c.w) * 0.5f) * kTileSizeF,
                             (static_cast<float>(c.y) + static_cast<float>(c.h) * 0.5f) * kTileSizeF});
    return spots;
}

// The spot whose frame, after a second of ambient life, records the most vertices.
Vec2 busiestSpot(uint8_t themeId, int32_t& vertices) {
    const TileMap map = art_test::themeLevel(themeId, kSeed);
    Vec2 best;
    vertices = -1;
    for (const Vec2& spot : candidateSpots(map)) {
        art_test::ArtHarness h(map, art::makeThemeArt);
        for (int32_t i = 0; i < 60; ++i) h.frame(kStep, spot, i == 0);
        const int32_t n = h.record().vertices;
        if (n > vertices) {
            vertices = n;
            best = spot;
        }
    }
    return best;
}

void themeFrame(benchmark::State& state, uint8_t themeId) {
    setRenderBackend(nullptr);
    int32_t vertices = 0;
    const Vec2 spot = busiestSpot(themeId, vertices);
    art_test::ArtHarness h(art_test::themeLevel(themeId, kSeed), art::makeThemeArt);
    for (int32_t i = 0; i < 60; ++i) h.frame(kStep, spot, i == 0);
    for (auto _ : state) {
        h.frame(kStep, spot);
        benchmark::DoNotOptimize(screenDrawList().vertexCount);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}

const bool kRegistered = [] {
    for (int32_t id = 0; id < kLevelThemeCount; ++id) {
        if (!art::makeThemeArt(static_cast<uint8_t>(id))) continue;
        benchmark::RegisterBenchmark(("ThemeArt/" + std::to_string(id)).c_str(), themeFrame, static_cast<uint8_t>(id))
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
