#include <benchmark/benchmark.h>

#include <vector>

#include "game/world.h"
#include "session/player_view.h"
#include "session/view_codec.h"

namespace {

// A level-10 world with N players spread over the first save points, stepped for two seconds of
// firing so that the lists hold shots and woken enemies.
World busyWorld(int playerCount, std::vector<uint16_t>& ids) {
    WorldConfig config;
    config.runSeed = 424242u;
    config.startLevel = 10;
    World world(config);
    for (int i = 0; i < playerCount; ++i) ids.push_back(world.addPlayer("bench", static_cast<uint8_t>(i % 3)));
    for (uint32_t step = 1; step <= 120; ++step) {
        for (size_t i = 0; i < ids.size(); ++i) {
            PlayerInput in;
            in.sequence = step;
            in.moveX = static_cast<int8_t>(i % 2 == 0 ? 127 : -127);
            in.aim = static_cast<uint16_t>(step * 300 + i * 1000);
            in.buttons = kButtonFire;
            world.pushInput(ids[i], in);
        }
        world.step();
        world.takeEvents();
    }
    return world;
}

// The server's work per snapshot: one view for every player, each into its reused storage.
void BM_BuildViews(benchmark::State& state) {
    std::vector<uint16_t> ids;
    const World world = busyWorld(static_cast<int>(state.range(0)), ids);
    std::vector<vxm::PlayerView> views(ids.size());
    for (auto _ : state) {
        for (size_t i = 0; i < ids.size(); ++i) world.buildView(ids[i], views[i], vxm::kViewRadius);
        benchmark::DoNotOptimize(views.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}

// One view built and written as its message.
void BM_BuildAndEncodeView(benchmark::State& state) {
    std::vector<uint16_t> ids;
    const World world = busyWorld(static_cast<int>(state.range(0)), ids);
    vxm::PlayerView view;
    for (auto _ : state) {
        world.buildView(ids[0], view, vxm::kViewRadius);
        benchmark::DoNotOptimize(vxm::encodeView(view));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_BuildViews)->Arg(1)->Arg(16)->Arg(64)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildAndEncodeView)->Arg(16)->Repetitions(5)->ReportAggregatesOnly(true);
