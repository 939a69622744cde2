// What companion bots cost the server: one step (the bots' views, their controllers, the World,
// the human's view) with one joined human and 0, 3 or 15 bots, the bots fighting along a level.
// The difference between the rows is the bots' share of the 16.7 ms a step may take.
#include <benchmark/benchmark.h>

#include <string>

#include "server/server.h"
#include "tests/server/test_peer.h"

namespace {

void BM_ServerStepWithBots(benchmark::State& state) {
    vxm::ServerOptions options;
    options.port = 0;
    options.bindAddress = "127.0.0.1";
    options.bots = static_cast<int32_t>(state.range(0));
    options.world.runSeed = 4242;
    options.world.startLevel = 3;
    vxm::Server server(options);
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    server_test::TestPeer human;
    if (!human.join(server.boundPort(), "human", [&server] { server.service(0); })) {
        state.SkipWithError("the human could not join");
        return;
    }
    human.keepInbox = false;
    // The human never dies, so the bots keep following it into the fights it walks into.
    server.world().findPlayer(human.welcome()->playerId)->invincible = 1;
    uint32_t step = 0;
    for (auto _ : state) {
        PlayerInput in;
        in.sequence = ++step;
        in.moveX = static_cast<int8_t>((step / 240) % 2 == 0 ? 100 : -100);
        in.moveY = static_cast<int8_t>((step / 360) % 2 == 0 ? 60 : -60);
        server.world().pushInput(human.welcome()->playerId, in);
        server.step();
        state.PauseTiming();
        enet_host_flush(server.host());
        human.service(0);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ServerStepWithBots)->Arg(0)->Arg(3)->Arg(15)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
