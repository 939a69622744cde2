// A worst-case frame of the warship at 1280 x 720: the view filled with wooden deck (the
// costliest floor, about 170 vertices a cell) and every ambient list of the battle at its cap, all
// in view: 40 splash columns, 220 smoke puffs, 48 flashes, 160 tracers. The caps are what keep
// this frame bounded (about 350 000 vertices); ThemeArt/3 measures the busiest frame the level
// itself offers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "art/warship/warship_art_class.h"
#include "tests/art/art_harness.h"
#include "tests/support/map_sketch.h"

namespace {

void fillEveryList(art::WarshipArt& art, Vec2 c) {
    art.splashes.clear();
    art.smokePuffs.clear();
    art.flashes.clear();
    art.tracers.clear();
    for (int32_t i = 0; i < 40; ++i)
        art.splashes.push_back({c.x - 600.0f + 30.0f * static_cast<float>(i), c.y - 300.0f + 15.0f * static_cast<float>(i), 0.5f, 1.3f});
    for (int32_t i = 0; i < 220; ++i)
        art.smokePuffs.push_back({c.x - 600.0f + 5.0f * static_cast<float>(i), c.y - 300.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f,
                                  1.0f, 3.0f, 12.0f, 0.6f, 0xff2e2b2bu});
    for (int32_t i = 0; i < 48; ++i) art.flashes.push_back({c.x - 600.0f + 25.0f * static_cast<float>(i), c.y, 0.0f, 100.0f, 2.0f});
    for (int32_t i = 0; i < 160; ++i)
        art.tracers.push_back({c.x - 600.0f + 7.0f * static_cast<float>(i), c.y + 100.0f, 950.0f, 0.0f, 0.0f, 100.0f, c.x - 900.0f, c.y});
    // Nothing new is spawned or fired while the frame repeats.
    art.shipTimer = art.barrageTimer = art.flightTimer = art.turretTimer = art.flakTimer = 1.0e9f;
}

void warshipFullBattle(benchmark::State& state) {
    setRenderBackend(nullptr);
    TileMap map = testing_support::sketchMap(std::vector<std::string>(60, std::string(80, '.')), 4, 1234u);
    testing_support::addSketchRoom(map, 0, 0, 80, 60, RoomSide);
    art_test::ArtHarness h(std::move(map), art::makeThemeArt);
    const Vec2 centre{1600.0f, 1200.0f};
    h.frame(0.0f, centre, true);
    auto* art = dynamic_cast<art::WarshipArt*>(h.view.themeArt.get());
    if (!art) {
        state.SkipWithError("the level made no warship art");
        return;
    }
    fillEveryList(*art, centre);
    for (auto _ : state) {
        // The frame steps by nothing, so every record stays where it is and in view.
        h.frame(0.0f, centre);
        benchmark::DoNotOptimize(screenDrawList().vertexCount);
    }
    state.counters["vertices"] = static_cast<double>(h.record().vertices);
}

BENCHMARK(warshipFullBattle)->Name("WarshipArt/FullBattle")->Unit(benchmark::kMicrosecond);

}  // namespace
