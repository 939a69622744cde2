/*
 * Times one full round of scripted inputs plus one World::step per iteration, on a level-10 world
 * built once with 1, 16 or 64 players; items processed is the iteration count, so the report reads
 * as steps per second, and only the aggregates of the five repetitions are shown.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "game/world.h"

namespace {

// World::step on a level-10 map with N players who walk in circles, fire and dash now and then.
void BM_WorldStep(benchmark::State& state) {
    const int playerCount = static_cast<int>(state.range(0));
    WorldConfig config;
    config.runSeed = 424242u;
    config.startLevel = 10;
    World world(config);
    std::vector<uint16_t> ids;
    for (int i = 0; i < playerCount; ++i) ids.push_back(world.addPlayer("bench", static_cast<uint8_t>(i % 3)));

    uint32_t sequence = 0;
    int step = 0;
    for (auto _ : state) {
        ++sequence;
        for (size_t i = 0; i < ids.size(); ++i) {
            PlayerInput in;
            in.sequence = sequence;
            // Each player moves +x, +y, -x, then -y, switching every 30 steps; adding i puts
            // neighbouring players a quarter-turn apart.
            const int phase = (step / 30 + static_cast<int>(i)) % 4;
            in.moveX = static_cast<int8_t>(phase == 0 ? 127 : (phase == 2 ? -127 : 0));
            in.moveY = static_cast<int8_t>(phase == 1 ? 127 : (phase == 3 ? -127 : 0));
            // The int value is narrowed to uint16_t, so the aim wraps modulo 65536 and keeps
            // turning by 300 per step.
            in.aim = static_cast<uint16_t>(step * 300 + static_cast<int>(i) * 1000);
            in.buttons = static_cast<uint8_t>(kButtonFire | (step % 90 == 0 ? kButtonDash : 0));
            world.pushInput(ids[i], in);
        }
        world.step();
        // DoNotOptimize on what takeEvents returns keeps the step's event output from being
        // optimized away.
        benchmark::DoNotOptimize(world.takeEvents());
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_WorldStep)->Arg(1)->Arg(16)->Arg(64)->Repetitions(5)->ReportAggregatesOnly(true);
