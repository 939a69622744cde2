// A Server that keeps accounts on a real account service (the test's Unix-socket server): joins
// wait for the account, what changed is saved while playing and on leaving, refusals when the
// account cannot be had, and nothing lost while the service is away.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "account_service.h"
#include "live_server.h"
#include "server/account_props.h"
#include "ticket_maker.h"

using server_test::AccountService;
using server_test::claims;
using server_test::kTicketHeader;
using server_test::LiveServer;
using server_test::ServiceRequest;
using server_test::TestPeer;
using server_test::TicketKey;

namespace {

AccountProps props(uint8_t slots, uint8_t rarity, int32_t coins, int32_t rations, int32_t cells) {
    AccountProps p;
    p.bagSize = slots;
    p.bagRarity = rarity;
    p.coins = coins;
    p.rations = rations;
    p.cells = cells;
    return p;
}

class Accounts : public LiveServer {
protected:
    void SetUp() override {
        vxm::ServerOptions o = server_test::testOptions();
        o.ticketKey = key.publicKey();
        o.ticketsRequired = true;
        vxm::AccountServiceLimits limits;
        limits.readMs = 300;  // a hung service fails a call quickly here
        o.accounts = vxm::makeWebsiteAccounts(service.path, limits);
        o.accountRetrySeconds = 0.1;
        startServer(std::move(o));
    }

    std::unique_ptr<TestPeer> admit(const std::string& account, const std::string& name) {
        auto peer = std::make_unique<TestPeer>();
        const auto cookie = peer->requestCookie(port, stepping());
        EXPECT_TRUE(cookie && peer->connect(port, *cookie, stepping()));
        vxm::HelloMessage m;
        m.name = name;
        m.ticket = key.sign(kTicketHeader, claims(account, name, "t" + std::to_string(++tickets), server_test::unixNow()));
        m.version = std::string(vxm::kGameVersion);
        peer->send(vxm::encodeHello(m));
        EXPECT_TRUE(peer->waitFor([&] { return peer->welcome().has_value() || peer->disconnected; }, stepping(), 10.0));
        return peer;
    }

    void leave(std::unique_ptr<TestPeer>& peer) {
        enet_peer_disconnect(peer->peer, 0);
        ASSERT_TRUE(peer->waitFor([&] { return peer->disconnected; }, stepping()));
        peer.reset();
    }

    // Runs server time forward in quarter seconds (the most one tick steps).
    void runFor(double seconds) {
        for (double t = 0.0; t < seconds; t += vxm::Server::kMaxCarried) server->tick(vxm::Server::kMaxCarried);
    }

    size_t puts() const { return service.count("PUT"); }

    TicketKey key;
    AccountService service;
    int tickets = 0;
};

TEST_F(Accounts, AJoinLoadsTheAccountAndWhatChangesIsSaved) {
    service.store("42", vxm::writeAccountProps(props(8, 1, 250, 45, 3)));
    auto ann = admit("42", "Ann");
    ASSERT_TRUE(ann->welcome().has_value());
    EXPECT_TRUE(ann->welcome()->bagPrices);  // the terminal charges the online prices
    PlayerState& p = player(*ann);
    EXPECT_EQ(takeAccountProps(p), props(8, 1, 250, 45, 3));
    EXPECT_EQ(p.bag.size, 8);
    ASSERT_EQ(service.count("GET"), 1u);
    EXPECT_EQ(service.requests()[0].account, "42");
    EXPECT_TRUE(logged("Ann joined as DPS (1 online)"));

    // Nothing changed: nothing is saved at the check 20 s later.
    runFor(21.0);
    EXPECT_EQ(puts(), 0u);
    // A change goes out at the next check, at most 20 s later.
    p.coins = 300;
    runFor(21.0);
    ASSERT_TRUE(service.waitFor([](const auto& r) { return r.size() == 2; }));
    EXPECT_EQ(service.stored("42"), vxm::writeAccountProps(props(8, 1, 300, 45, 3)));

    // Leaving saves at once.
    player(*ann).coins = 310;
    leave(ann);
    ASSERT_TRUE(service.waitFor([](const auto& r) { return r.size() == 3; }));
    EXPECT_EQ(service.stored("42"), vxm::writeAccountProps(props(8, 1, 310, 45, 3)));
}

TEST_F(Accounts, AnAccountThatCannotBeLoadedIsRefused) {
    struct Case {
        std::string account;
        server_test::ServiceAnswer answer;
        std::string logLine;
    };
    const Case cases[] = {
        {"43", server_test::httpAnswer(404), "Refused Ann: account 43 is not on the website"},
        {"44", server_test::rawAnswer("SSH-2.0-OpenSSH\r\n"),
         "Refused Ann: account 44 could not be loaded: the account service's answer is not HTTP"},
        {"45", server_test::httpAnswer(200, R"({"props":{}})"),
         "Refused Ann: account 45 could not be loaded: the account service's props document is incomplete or invalid"},
        {"46", server_test::hang(),
         "Refused Ann: account 46 could not be loaded: the account service did not answer in time"},
        // A ticket may name any account, but only ids the service takes are sent to it: this one
        // would have been answered, were it asked.
        {"../admin\\u0007", server_test::httpAnswer(200, vxm::writeAccountProps(props(8, 1, 250, 45, 3))),
         "Refused Ann: account ../admin could not be loaded: not an account id: ../admin"},
    };
    int ticketNumber = 0;
    for (const Case& c : cases) {
        service.setHandler([&c](const ServiceRequest&) { return c.answer; });
        // The main thread never waits for the service: every tick stays short while it hangs.
        double longestTick = 0.0;
        const auto peer = std::make_unique<TestPeer>();
        const auto cookie = peer->requestCookie(port, stepping());
        ASSERT_TRUE(cookie && peer->connect(port, *cookie, stepping()));
        vxm::HelloMessage m;
        m.name = "Ann";
        m.ticket = key.sign(kTicketHeader, claims(c.account, "Ann", "t" + std::to_string(++ticketNumber), server_test::unixNow()));
        m.version = std::string(vxm::kGameVersion);
        peer->send(vxm::encodeHello(m));
        const auto timedTick = [&] {
            const auto start = std::chrono::steady_clock::now();
            server->tick(vxm::Server::kStepLength);
            longestTick = std::max(longestTick, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        };
        ASSERT_TRUE(peer->waitFor([&] { return peer->disconnected; }, timedTick, 10.0)) << c.account;
        ASSERT_TRUE(peer->reject().has_value());
        EXPECT_EQ(peer->reject()->reason,
                  "Your bag and coins could not be loaded from your account. Try again in a moment.");
        EXPECT_TRUE(logged(c.logLine)) << c.logLine;
        EXPECT_LT(longestTick, 0.1) << c.account;
    }
    EXPECT_TRUE(server->world().players.empty());
    EXPECT_EQ(puts(), 0u);
    EXPECT_EQ(service.count("GET"), 4u);
}

TEST_F(Accounts, NothingIsLostWhileTheServiceIsAway) {
    service.store("42", vxm::writeAccountProps(props(6, 0, 100, 20, 0)));
    auto ann = admit("42", "Ann");
    ASSERT_TRUE(ann->welcome().has_value());

    // The service stops taking saves; the player earns coins and leaves.
    service.setHandler([](const ServiceRequest& r) {
        return r.method == "PUT" ? server_test::httpAnswer(500) : server_test::httpAnswer(404);
    });
    player(*ann).coins = 999;
    leave(ann);
    ASSERT_TRUE(service.waitFor([](const auto& r) { return r.size() >= 3; }));  // GET, failed PUT, retry
    steps(1);
    EXPECT_TRUE(logged("Could not save account 42, trying again: the account service answered HTTP 500"));

    // Back before the save got through: the server's own copy is what the player gets.
    ann = admit("42", "Ann");
    ASSERT_TRUE(ann->welcome().has_value()) << (ann->reject() ? ann->reject()->reason : "");
    EXPECT_EQ(player(*ann).coins, 999);
    EXPECT_EQ(service.count("GET"), 1u);

    // The service comes back and the save lands.
    service.setHandler({});
    ASSERT_TRUE(service.waitFor([&](const auto&) { return service.stored("42").find("999") != std::string::npos; }));
    EXPECT_EQ(service.stored("42"), vxm::writeAccountProps(props(6, 0, 999, 20, 0)));
    ASSERT_TRUE(ann->waitFor(
        [&] {
            return std::any_of(log.begin(), log.end(),
                               [](const std::string& l) { return l.rfind("Saved account 42 after ", 0) == 0; });
        },
        stepping()));
}

TEST_F(Accounts, ReplacingAConnectionSavesTheOlderOnesAccount) {
    service.store("42", vxm::writeAccountProps(props(6, 0, 100, 0, 0)));
    auto older = admit("42", "Ann");
    ASSERT_TRUE(older->welcome().has_value());
    player(*older).coins = 140;
    auto newer = admit("42", "Ann");
    ASSERT_TRUE(newer->welcome().has_value());
    // The older player's coins were saved before the newer connection loaded the account, so it
    // carries them on whichever way the load went.
    EXPECT_EQ(player(*newer).coins, 140);
    ASSERT_TRUE(older->waitFor([&] { return older->disconnected; }, stepping()));
    EXPECT_EQ(older->disconnectData, 2u);
}

}  // namespace
