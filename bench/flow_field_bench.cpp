// A bot rebuilds its flow field whenever its goal changes and at least every 46 uses, and the
// server runs up to 15 bots: a build of the largest maps must cost a small part of a step. The
// steering and the whole autopilot run for every bot every step.
#include <benchmark/benchmark.h>

#include "game/level_generator.h"
#include "session/autopilot.h"
#include "session/flow_field.h"
#include "session/local_session.h"

namespace {

int32_t bossRoomCell(const TileMap& map) {
    const Room& last = map.rooms[static_cast<size_t>(map.lastRoom)];
    return map.cellIndex(last.x + last.w / 2, last.y + last.h / 2);
}

// One build toward the boss room of a level-10 map, cycling through seeds.
void BM_FlowFieldBuild(benchmark::State& state) {
    std::vector<TileMap> maps;
    for (uint32_t i = 0; i < 8; ++i) maps.push_back(generateLevel(mixSeed(0xf10f0000u, i), 10, GeneratorOptions{}));
    vxm::FlowField field;
    size_t i = 0;
    size_t cells = 0;
    for (auto _ : state) {
        const TileMap& map = maps[i++ & 7];
        field.build(map, bossRoomCell(map));
        benchmark::DoNotOptimize(field.distances.data());
        cells = map.tiles.size();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_FlowFieldBuild)->Unit(benchmark::kMicrosecond);

// Steering from every floor cell of a level-10 map, per call.
void BM_FlowFieldSteer(benchmark::State& state) {
    const TileMap map = generateLevel(0x1234abcdu, 10, GeneratorOptions{});
    vxm::FlowField field;
    field.build(map, bossRoomCell(map));
    std::vector<Vec2> points;
    for (int32_t r = 0; r < map.height; ++r) {
        for (int32_t c = 0; c < map.width; ++c) {
            if (!map.isSolid(c, r)) points.push_back({(static_cast<float>(c) + 0.3f) * 40.0f, (static_cast<float>(r) + 0.6f) * 40.0f});
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(field.steer(map, points[i]));
        i = i + 1 == points.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_FlowFieldSteer);

// The autopilot deciding one input from a running single-player game's view.
void BM_BotInput(benchmark::State& state) {
    WorldConfig config;
    config.runSeed = 0x5eed;
    vxm::LocalSession session(config, "Bot");
    vxm::BotState bot;
    for (int i = 0; i < 600; ++i) session.update(kStepSeconds, vxm::botControls(vxm::botInput(bot, session.map(), session.view())));
    for (auto _ : state) benchmark::DoNotOptimize(vxm::botInput(bot, session.map(), session.view()));
}
BENCHMARK(BM_BotInput);

}  // namespace
