// World::step on a busy level: every room of a late level awake, 64 players spread over the main
// path firing at will, hazards on. Each step is timed on its own so the report gives the median
// and the 99th percentile per step, not only the mean: a server tick must stay short every time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "busy_world.h"
#include "game/world.h"

namespace {

constexpr int kPlayers = 64;

World makeBusyWorld(int32_t level) {
    WorldConfig config;
    config.runSeed = 4242;
    config.startLevel = level;
    config.hazardsOn = 1;
    World w(config);
    for (int i = 0; i < kPlayers; ++i) w.addPlayer("bench", static_cast<uint8_t>(i % 3));
    bench::keepPlayersFighting(w);
    bench::spreadAndWake(w);
    return w;
}

void pushInputs(World& w, uint32_t step) {
    for (size_t i = 0; i < w.players.size(); ++i) w.pushInput(w.players[i].id, bench::busyInput(step, i));
}

void BM_WorldStepBusyLevel(benchmark::State& state) {
    const World base = makeBusyWorld(static_cast<int32_t>(state.range(0)));
    World w = base;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    uint32_t step = 0;
    size_t enemySum = 0;
    for (auto _ : state) {
        // Every 10 s of play the level is put back as it was, so it never empties out.
        if (step % 600u == 599u) w = base;
        pushInputs(w, step);
        const auto t0 = std::chrono::steady_clock::now();
        w.step();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(w.events.data());
        w.events.clear();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(us * 1e-6);
        micros.push_back(us);
        enemySum += w.enemies.size();
        ++step;
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        state.counters["max_us"] = micros.back();
        state.counters["enemies"] = static_cast<double>(enemySum) / static_cast<double>(micros.size());
    }
}

// Level 6 (meteors), level 9 (the wheel) and level 10 (flare and breach, the largest levels).
BENCHMARK(BM_WorldStepBusyLevel)->Arg(6)->Arg(9)->Arg(10)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
