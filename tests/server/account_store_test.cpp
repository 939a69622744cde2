// The account store against a real account service on a Unix socket (the test's own HTTP/1.0
// server): the exact requests, the answers it takes and the ones it refuses, and a service that
// hangs, talks nonsense or is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "account_service.h"
#include "server/account_props.h"
#include "server/account_store.h"

using server_test::AccountService;
using server_test::httpAnswer;
using server_test::rawAnswer;
using server_test::ServiceRequest;
using vxm::AccountStatus;

namespace {

// The document the service holds in these tests; its values are exactly props(6, 2, 1234, 3, 0),
// so the write check and the good load both compare against it.
const std::string kDocument =
    R"({"props":{"bag":{"slots":6,"rarity":2},"coins":1234,"consumables":{"ration":3,"cell":0}}})";

// Arguments run in the document's order: bag slots, bag rarity, coins, rations, cells.
AccountProps props(uint8_t slots, uint8_t rarity, int32_t coins, int32_t rations, int32_t cells) {
    AccountProps p;
    p.bagSize = slots;
    p.bagRarity = rarity;
    p.coins = coins;
    p.rations = rations;
    p.cells = cells;
    return p;
}

TEST(AccountDocument, TheDocumentAndAccountIds) {
    EXPECT_EQ(vxm::writeAccountProps(props(6, 2, 1234, 3, 0)), kDocument);
    // An invalid bag is written as the default one; the rest stays.
    for (const AccountProps& p : {props(5, 2, 9, 1, 2), props(6, 4, 9, 1, 2), props(18, 0, 9, 1, 2)}) {
        // Each of the three props breaks one bag field (5 slots, rarity 4, 18 slots), and each is
        // written with slots 4 and rarity 0 while coins 9, rations 1 and cells 2 are kept.
        EXPECT_EQ(vxm::writeAccountProps(p),
                  R"({"props":{"bag":{"slots":4,"rarity":0},"coins":9,"consumables":{"ration":1,"cell":2}}})");
    }
    AccountProps back;
    // A round trip at the top of the ranges these tests use: 16 slots, rarity 3 and the largest
    // int32 coin count read back unchanged, while 2147483648 coins is refused in the load cases
    // below.
    ASSERT_TRUE(vxm::readAccountProps(vxm::writeAccountProps(props(16, 3, 2147483647, 45, 30)), back));
    EXPECT_EQ(back, props(16, 3, 2147483647, 45, 30));

    struct IdCase {
        std::string id;
        bool ok;
    };
    // An id is 1 to 19 decimal digits: 19 digits pass and 20 fail, as do an empty id, a sign, a
    // space, a letter or a path part.
    const IdCase ids[] = {{"1", true},     {"1234567890123456789", true}, {"12345678901234567890", false},
                          {"", false},     {"+1", false},                 {"1 2", false},
                          {"12a", false},  {"../7", false}};
    for (const IdCase& c : ids) EXPECT_EQ(vxm::isAccountId(c.id), c.ok) << c.id;
}

// Each test gets a fresh service on its own socket, and store() makes a new client for it, with
// the default limits unless a test passes its own.
class AccountStore : public ::testing::Test {
protected:
    std::unique_ptr<vxm::AccountStore> store(vxm::AccountServiceLimits limits = {}) {
        return vxm::makeWebsiteAccounts(service.path, limits);
    }
    AccountService service;
};

TEST_F(AccountStore, SendsExactlyTheseRequests) {
    const auto s = store();
    // The document is put straight into the book, so the GET finds an account without any earlier
    // PUT.
    service.store("42", kDocument);
    AccountProps loaded;
    std::string error;
    ASSERT_EQ(s->load("42", loaded, error), AccountStatus::Done) << error;
    EXPECT_EQ(loaded, props(6, 2, 1234, 3, 0));
    ASSERT_EQ(s->save("42", props(8, 1, 50, 20, 7), error), AccountStatus::Done) << error;

    const std::string body =
        R"({"props":{"bag":{"slots":8,"rarity":1},"coins":50,"consumables":{"ration":20,"cell":7}}})";
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The GET carries no body and no Content-Length; the PUT's Content-Length is the body's size
    // in bytes.
    EXPECT_EQ(requests[0].raw,
              "GET /api/server/accounts/42/props HTTP/1.0\r\nHost: accounts.vex-mor.internal\r\n"
              "Accept: application/json\r\n\r\n");
    EXPECT_EQ(requests[1].raw, "PUT /api/server/accounts/42/props HTTP/1.0\r\nHost: accounts.vex-mor.internal\r\n"
                               "Content-Type: application/json\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body);
    // The book holds exactly the body sent, so a later GET would return the document as written.
    EXPECT_EQ(service.stored("42"), body);
}

TEST_F(AccountStore, LoadsOnlyACompleteValidDocument) {
    struct Case {
        const char* what;
        server_test::ServiceAnswer answer;
        AccountStatus status;
        std::string error;
    };
    // One error text covers every 200 answer whose body is not a complete valid document: a
    // missing field, a value out of range, a wrong JSON type, or no JSON at all.
    const std::string bad = "the account service's props document is incomplete or invalid";
    // Failures below the document have their own texts: a body shorter than its Content-Length
    // counts as not HTTP, an empty answer as a closed connection, and an answer over 65536 bytes
    // is refused by its size.
    const Case cases[] = {
        {"good", httpAnswer(200, kDocument), AccountStatus::Done, ""},
        {"no such account", httpAnswer(404), AccountStatus::Gone, ""},
        {"server error", httpAnswer(500), AccountStatus::Failed, "the account service answered HTTP 500"},
        {"coins missing", httpAnswer(200, R"({"props":{"bag":{"slots":6,"rarity":2},"consumables":{"ration":3,"cell":0}}})"),
         AccountStatus::Failed, bad},
        {"odd slots", httpAnswer(200, R"({"props":{"bag":{"slots":7,"rarity":2},"coins":1,"consumables":{"ration":3,"cell":0}}})"),
         AccountStatus::Failed, bad},
        {"rarity 4", httpAnswer(200, R"({"props":{"bag":{"slots":6,"rarity":4},"coins":1,"consumables":{"ration":3,"cell":0}}})"),
         AccountStatus::Failed, bad},
        {"negative coins", httpAnswer(200, R"({"props":{"bag":{"slots":6,"rarity":2},"coins":-1,"consumables":{"ration":3,"cell":0}}})"),
         AccountStatus::Failed, bad},
        {"cells as text", httpAnswer(200, R"({"props":{"bag":{"slots":6,"rarity":2},"coins":1,"consumables":{"ration":3,"cell":"0"}}})"),
         AccountStatus::Failed, bad},
        {"coins too large", httpAnswer(200, R"({"props":{"bag":{"slots":6,"rarity":2},"coins":2147483648,"consumables":{"ration":3,"cell":0}}})"),
         AccountStatus::Failed, bad},
        {"empty object", httpAnswer(200, "{}"), AccountStatus::Failed, bad},
        {"not JSON", httpAnswer(200, "<html>"), AccountStatus::Failed, bad},
        {"body shorter than its length", rawAnswer("HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n" + kDocument),
         AccountStatus::Failed, "the account service's answer is not HTTP"},
        {"garbage", rawAnswer("hello there"), AccountStatus::Failed, "the account service's answer is not HTTP"},
        {"nothing", rawAnswer(""), AccountStatus::Failed, "the account service closed the connection without an answer"},
        {"too long", httpAnswer(200, std::string(70000, ' ')), AccountStatus::Failed,
         "the account service's answer is longer than 65536 bytes"},
    };
    const auto s = store();
    for (const Case& c : cases) {
        // The handler holds c by reference, which stays valid because each load finishes before
        // the loop moves to the next case.
        service.setHandler([&c](const ServiceRequest&) { return c.answer; });
        AccountProps p;
        std::string error;
        // A 404 gives Gone with an empty error, while other failures give Failed with a reason.
        EXPECT_EQ(s->load("9", p, error), c.status) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // Only a good document changes what the caller prepared.
        EXPECT_EQ(p, c.status == AccountStatus::Done ? props(6, 2, 1234, 3, 0) : AccountProps{}) << c.what;
    }
}

TEST_F(AccountStore, SaveStatuses) {
    const auto s = store();
    // For a save, 200 and 204 both count as done, 404 as gone, and 503 as a failure.
    const std::pair<int, AccountStatus> cases[] = {
        {200, AccountStatus::Done}, {204, AccountStatus::Done}, {404, AccountStatus::Gone}, {503, AccountStatus::Failed}};
    for (const auto& [status, expected] : cases) {
        service.setHandler([status = status](const ServiceRequest&) { return httpAnswer(status); });
        std::string error;
        EXPECT_EQ(s->save("9", props(4, 0, 1, 0, 0), error), expected) << status;
    }
}

TEST_F(AccountStore, AMalformedIdNeverReachesTheService) {
    const auto s = store();
    AccountProps p;
    std::string error;
    // The 29-digit id is cut to its first 24 characters in the error, while the short bad id below
    // appears whole.
    EXPECT_EQ(s->load("12345678901234567890123456789", p, error), AccountStatus::Failed);
    EXPECT_EQ(error, "not an account id: 123456789012345678901234");
    EXPECT_EQ(s->save("7/../../admin", p, error), AccountStatus::Failed);
    EXPECT_EQ(error, "not an account id: 7/../../admin");
    // Neither call reached the service, so the id check comes before any connection is made.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(AccountStore, AHungOrMissingServiceFailsInTime) {
    vxm::AccountServiceLimits limits;
    // Only the read deadline is shortened, so the hung load fails after about 300 ms; the lower
    // bound leaves 10 ms for timer slack.
    limits.readMs = 300;
    const auto s = store(limits);
    service.setHandler([](const ServiceRequest&) { return server_test::hang(); });
    AccountProps p;
    std::string error;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s->load("9", p, error), AccountStatus::Failed);
    EXPECT_EQ(error, "the account service did not answer in time");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));

    // Abandoning ends a call that waits at once, and every later one.
    start = std::chrono::steady_clock::now();
    // abandonCalls from another thread ends the save still waiting on the hung service well inside
    // its deadline, and the later load on the same store fails as well.
    const auto patient = store();  // the default 3 s deadlines
    std::thread abandon([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        patient->abandonCalls();
    });
    EXPECT_EQ(patient->save("9", p, error), AccountStatus::Failed);
    abandon.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(error, "the server stopped while the account service was being asked");
    EXPECT_EQ(patient->load("9", p, error), AccountStatus::Failed);

    // With nothing at that path, the load fails when it tries to connect, and the error names the
    // path and the system's message.
    const auto nowhere = vxm::makeWebsiteAccounts(service.path + ".missing");
    EXPECT_EQ(nowhere->load("9", p, error), AccountStatus::Failed);
    EXPECT_EQ(error, "cannot reach the account service at " + service.path + ".missing: No such file or directory");
}

TEST(AccountStorePath, TooLongForAUnixSocketMakesNoStore) {
    // Exactly 107 characters is accepted and 108 is refused, as is an empty path, so
    // makeWebsiteAccounts checks the length before giving a store.
    const size_t most = vxm::maxAccountSocketPath();
    EXPECT_EQ(most, 107u);
    EXPECT_NE(vxm::makeWebsiteAccounts("/" + std::string(most - 1, 'a')), nullptr);
    EXPECT_EQ(vxm::makeWebsiteAccounts("/" + std::string(most, 'a')), nullptr);
    EXPECT_EQ(vxm::makeWebsiteAccounts(""), nullptr);
}

}  // namespace
