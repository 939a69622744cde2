#pragma once
// A Server in the test's own process, listening on a free port of 127.0.0.1, whose log lines the
// test keeps. The test decides when it runs: servicing only, or servicing and stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "server/server.h"
#include "test_peer.h"

namespace server_test {

inline vxm::ServerOptions testOptions() {
    vxm::ServerOptions o;
    o.port = 0;
    o.bindAddress = "127.0.0.1";
    o.world.runSeed = 77;
    return o;
}

class LiveServer : public ::testing::Test {
protected:
    void startServer(vxm::ServerOptions options = testOptions()) {
        server = std::make_unique<vxm::Server>(std::move(options));
        server->setLog([this](const std::string& line) { log.push_back(line); });
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        port = server->boundPort();
    }

    // Network only: nothing steps, so tokens, ages and the World stay as they are.
    Pump serviceOnly() {
        return [this] { server->service(0); };
    }
    // One fixed step of server time per call, whatever the wall clock says.
    Pump stepping() {
        return [this] { server->tick(vxm::Server::kStepLength); };
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) server->tick(vxm::Server::kStepLength);
    }

    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    vxm::ServerConnection& connection(size_t index) { return *server->connections().at(index); }
    PlayerState& player(const TestPeer& peer) { return *server->world().findPlayer(peer.welcome()->playerId); }

    // The log outlives the server: closing it on destruction still logs.
    std::vector<std::string> log;
    std::unique_ptr<vxm::Server> server;
    uint16_t port = 0;
};

}  // namespace server_test
