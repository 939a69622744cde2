// One server step with 64 joined clients: the inputs they sent received and applied, the World
// stepped, every view built, encoded and handed to ENet, and everything sent. That is Server::tick
// with one step's time, taken in its three parts (service, step, flush) so the counters show where
// the time goes. The clients are real ENet hosts on loopback; their side runs outside the timing.
// Each step is timed on its own: views go out every other step, so the mean is the cost per step
// averaged over play and the 99th percentile is a view step. The counters also give the bytes the
// server sent to each client per second of play, as ENet counts them (ENet headers included) and
// with the 28 bytes of IPv4 and UDP headers per datagram added.
//
// Arg 0: every player in the start room, so each view carries all 64 players and their shots.
// Arg 1: the players spread over the main path and every room awake, so the World is at its busiest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/busy_world.h"
#include "server/server.h"
#include "tests/server/test_peer.h"

namespace {

constexpr int kClients = 64;

void BM_ServerStep64Clients(benchmark::State& state) {
    vxm::ServerOptions options;
    options.port = 0;
    options.bindAddress = "127.0.0.1";
    options.maxPlayers = kClients;
    options.world.runSeed = 4242;
    options.world.startLevel = 6;
    vxm::Server server(options);
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint16_t port = server.boundPort();
    const server_test::Pump pump = [&server] { server.service(0); };

    std::vector<std::string> addresses;
    std::vector<std::unique_ptr<server_test::TestPeer>> clients;
    for (int i = 0; i < kClients; ++i) {
        addresses.push_back("127.0.0." + std::to_string(2 + i / 16));
        clients.push_back(std::make_unique<server_test::TestPeer>(addresses.back().c_str()));
        if (!clients.back()->join(port, "bench" + std::to_string(i), pump)) {
            state.SkipWithError("a client could not join");
            return;
        }
        clients.back()->keepInbox = false;
    }
    World& world = server.world();
    bench::keepPlayersFighting(world);
    if (state.range(0) == 1) bench::spreadAndWake(world);

    std::vector<double> micros;
    micros.reserve(1 << 14);
    std::vector<std::vector<PlayerInput>> recent(kClients);
    uint32_t step = 0;
    double serviceUs = 0.0;
    double stepUs = 0.0;
    double flushUs = 0.0;
    server.host()->totalSentData = 0;
    server.host()->totalSentPackets = 0;
    for (auto _ : state) {
        for (int i = 0; i < kClients; ++i) {
            recent[i].push_back(bench::busyInput(step, static_cast<size_t>(i)));
            if (recent[i].size() > 3) recent[i].erase(recent[i].begin());
            vxm::InputMessage m;
            m.inputs = recent[i];
            vxm::sendMessage(clients[i]->peer, vxm::kUnreliableChannel, vxm::encodeInput(m), false);
            clients[i]->service(0);
        }
        const auto t0 = std::chrono::steady_clock::now();
        server.service(0);
        const auto t1 = std::chrono::steady_clock::now();
        server.step();
        const auto t2 = std::chrono::steady_clock::now();
        enet_host_flush(server.host());
        const auto t3 = std::chrono::steady_clock::now();
        serviceUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        stepUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        flushUs += std::chrono::duration<double, std::micro>(t3 - t2).count();
        const double us = std::chrono::duration<double, std::micro>(t3 - t0).count();
        state.SetIterationTime(us * 1e-6);
        micros.push_back(us);
        ++step;
    }
    for (int k = 0; k < 20; ++k) {
        for (auto& c : clients) c->service(0);
    }

    const double playSeconds = static_cast<double>(server.stepCount()) / 60.0;
    const double sent = static_cast<double>(server.host()->totalSentData);
    const double datagrams = static_cast<double>(server.host()->totalSentPackets);
    std::sort(micros.begin(), micros.end());
    if (!micros.empty() && playSeconds > 0.0) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        state.counters["max_us"] = micros.back();
        state.counters["bytes_per_client_s"] = sent / kClients / playSeconds;
        state.counters["wire_kbit_per_client_s"] = (sent + 28.0 * datagrams) * 8.0 / 1000.0 / kClients / playSeconds;
        // Mean parts of a step: receiving the inputs, the World and the views, sending.
        const double steps = static_cast<double>(micros.size());
        state.counters["receive_us"] = serviceUs / steps;
        state.counters["world_views_us"] = stepUs / steps;
        state.counters["send_us"] = flushUs / steps;
        state.counters["datagrams_per_step"] = datagrams / steps;
        state.counters["projectiles"] = static_cast<double>(world.projectiles.size());
    }
}

BENCHMARK(BM_ServerStep64Clients)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
