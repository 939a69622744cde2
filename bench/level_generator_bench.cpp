// Level generation runs at every level start on the server and again on each online client;
// the map hash runs once per level on both sides. Both must stay far below a frame.
#include <benchmark/benchmark.h>

#include "game/level_generator.h"

namespace {

// One level per iteration, cycling through seeds so no single layout dominates.
void BM_GenerateLevel(benchmark::State& state) {
    const int32_t level = static_cast<int32_t>(state.range(0));
    uint32_t i = 0;
    for (auto _ : state) {
        TileMap map = generateLevel(mixSeed(0xbe4c0000u, i++ & 255u), level, GeneratorOptions{});
        benchmark::DoNotOptimize(map.tiles.data());
    }
}
BENCHMARK(BM_GenerateLevel)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

void BM_TileMapHash(benchmark::State& state) {
    const TileMap map = generateLevel(0x1234abcdu, 10, GeneratorOptions{});
    for (auto _ : state) benchmark::DoNotOptimize(map.hash());
    state.counters["cells"] = static_cast<double>(map.tiles.size());
}
BENCHMARK(BM_TileMapHash)->Unit(benchmark::kMicrosecond);

}  // namespace
