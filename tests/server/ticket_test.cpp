// Sign-in tickets: the pure check against a table of real Ed25519 tickets, then the Server's own
// rules through real peers (once per ticket, not older than the server, one connection per
// account, the texts players read).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "live_server.h"
#include "server/ticket.h"
#include "ticket_maker.h"

using server_test::claims;
using server_test::kTicketHeader;
using server_test::LiveServer;
using server_test::TestPeer;
using server_test::TicketKey;
using vxm::TicketVerdict;

namespace {

// A fixed clock for the pure check, so that every time in the table is an offset from one known
// second.
constexpr int64_t kNow = 1700000000;

// Every row is checked against key's public key only, so rows signed by otherKey stand for any
// ticket whose signature does not match the key the check is given.
TEST(VerifyTicket, EveryVerdict) {
    const TicketKey key;
    const TicketKey otherKey;
    // Issued ten seconds before kNow with the default 300 s lifetime, so it runs until kNow + 290,
    // as the field checks after the table confirm.
    const std::string good = claims("12345", "Ann", "t-1_A", kNow - 10);
    // A ticket grown to exactly 2048 bytes by an ignored claim is still examined; one more byte
    // and it is not.
    const auto padded = [&](size_t total) {
        // withFill(n) signs the usual claims plus an ignored claim "x" holding n 'x' characters,
        // so the ticket's length grows with n.
        const auto withFill = [&](size_t n) {
            return key.sign(kTicketHeader, claims("12345", "Ann", "pad", kNow, 300, R"(,"x":")" + std::string(n, 'x') + "\""));
        };
        // base64 grows by 4 characters for 3 bytes: start just short and add a byte at a time.
        size_t n = ((total - withFill(0).size()) * 3) / 4 - 2;
        while (withFill(n).size() < total) ++n;
        // The first fill whose ticket reaches total; a payload byte can add two base64 characters,
        // so landing exactly on total is not certain and the ASSERT below catches a miss.
        return withFill(n);
    };
    const std::string exactly2048 = padded(2048);
    ASSERT_EQ(exactly2048.size(), 2048u);
    const std::string goodTicket = key.sign(kTicketHeader, good);
    // Header and payload without the signature, reused to build tickets with too few parts or a
    // replaced signature.
    const std::string parts = goodTicket.substr(0, goodTicket.rfind('.'));

    // One row: a label printed when it fails, the ticket text, the clock handed to verifyTicket,
    // and the expected verdict.
    struct Case {
        const char* what;
        std::string ticket;
        int64_t now;
        TicketVerdict verdict;
    };
    // The rows pin the limits: a lifetime of up to 600 s, 60 s of leeway past exp and before iat
    // or nbf, jti of at most 64 characters with no dot or space, aud as a string or an array
    // holding the game's name, and times at or above 2^41 refused.
    const Case cases[] = {
        {"good", goodTicket, kNow, TicketVerdict::Good},
        {"without typ", key.sign(R"({"alg":"EdDSA","kid":"k1"})", good), kNow, TicketVerdict::Good},
        {"2048 bytes", exactly2048, kNow, TicketVerdict::Good},
        {"2049 bytes", exactly2048 + "A", kNow, TicketVerdict::NotATicket},
        {"empty", "", kNow, TicketVerdict::NotATicket},
        {"two parts", parts, kNow, TicketVerdict::NotATicket},
        {"four parts", goodTicket + ".AAAA", kNow, TicketVerdict::NotATicket},
        {"padding", key.signParts(server_test::base64Url(kTicketHeader) + "=." + server_test::base64Url(good)), kNow,
         TicketVerdict::NotATicket},
        {"short signature", parts + "." + server_test::base64Url(std::string(63, 'x')), kNow, TicketVerdict::NotATicket},
        {"alg none", key.sign(R"({"alg":"none","typ":"JWT"})", good), kNow, TicketVerdict::NotATicket},
        {"typ lower case", key.sign(R"({"alg":"EdDSA","typ":"jwt"})", good), kNow, TicketVerdict::NotATicket},
        {"crit", key.sign(R"({"alg":"EdDSA","crit":[]})", good), kNow, TicketVerdict::NotATicket},
        {"header not JSON", key.sign("{alg}", good), kNow, TicketVerdict::NotATicket},
        {"payload an array", key.sign(kTicketHeader, "[1]"), kNow, TicketVerdict::NotATicket},
        {"another key", otherKey.sign(kTicketHeader, good), kNow, TicketVerdict::BadSignature},
        // The signature is checked before any claim is read.
        {"another key, no audience", otherKey.sign(kTicketHeader, R"({"sub":"1"})"), kNow, TicketVerdict::BadSignature},
        {"a changed payload byte", goodTicket.substr(0, 40) + (goodTicket[40] == 'Q' ? "R" : "Q") + goodTicket.substr(41),
         kNow, TicketVerdict::BadSignature},
        {"aud array", key.sign(kTicketHeader, R"({"aud":["other","vexmor-game"],"sub":"1","name":"A","jti":"j","iat":)" +
                                               std::to_string(kNow) + R"(,"exp":)" + std::to_string(kNow + 60) + "}"),
         kNow, TicketVerdict::Good},
        {"aud number", key.sign(kTicketHeader, R"({"aud":1,"sub":"1","name":"A","jti":"j","iat":1,"exp":2})"), kNow,
         TicketVerdict::WrongAudience},
        {"aud missing", key.sign(kTicketHeader, R"({"sub":"1","name":"A","jti":"j","iat":1,"exp":2})"), kNow,
         TicketVerdict::WrongAudience},
        {"aud other", key.sign(kTicketHeader, R"({"aud":"website","sub":"1"})"), kNow, TicketVerdict::WrongAudience},
        {"600 s lifetime", key.sign(kTicketHeader, claims("1", "A", "j", kNow, 600)), kNow, TicketVerdict::Good},
        {"601 s lifetime", key.sign(kTicketHeader, claims("1", "A", "j", kNow, 601)), kNow, TicketVerdict::BadClaims},
        {"expiry before issue", key.sign(kTicketHeader, claims("1", "A", "j", kNow, -1)), kNow, TicketVerdict::BadClaims},
        {"60 s after expiry", key.sign(kTicketHeader, claims("1", "A", "j", kNow - 300)), kNow + 60, TicketVerdict::Good},
        {"61 s after expiry", key.sign(kTicketHeader, claims("1", "A", "j", kNow - 300)), kNow + 61, TicketVerdict::Expired},
        {"issued 60 s ahead", key.sign(kTicketHeader, claims("1", "A", "j", kNow + 60)), kNow, TicketVerdict::Good},
        {"issued 61 s ahead", key.sign(kTicketHeader, claims("1", "A", "j", kNow + 61)), kNow, TicketVerdict::NotYetValid},
        {"nbf 61 s ahead", key.sign(kTicketHeader, claims("1", "A", "j", kNow, 300, ",\"nbf\":" + std::to_string(kNow + 61))),
         kNow, TicketVerdict::NotYetValid},
        {"exp a string", key.sign(kTicketHeader, R"({"aud":"vexmor-game","sub":"1","name":"A","jti":"j","iat":)" +
                                                     std::to_string(kNow) + R"(,"exp":")" + std::to_string(kNow + 9) + "\"}"),
         kNow, TicketVerdict::BadClaims},
        {"times past 2^40", key.sign(kTicketHeader, claims("1", "A", "j", int64_t{1} << 41)), int64_t{1} << 41,
         TicketVerdict::BadClaims},
        {"jti of 65", key.sign(kTicketHeader, claims("1", "A", std::string(65, 'j'), kNow)), kNow, TicketVerdict::BadClaims},
        {"jti of 64", key.sign(kTicketHeader, claims("1", "A", std::string(64, 'j'), kNow)), kNow, TicketVerdict::Good},
        {"jti with a dot", key.sign(kTicketHeader, claims("1", "A", "a.b", kNow)), kNow, TicketVerdict::BadClaims},
        {"jti with a space", key.sign(kTicketHeader, claims("1", "A", "a b", kNow)), kNow, TicketVerdict::BadClaims},
        {"empty name", key.sign(kTicketHeader, claims("1", "", "j", kNow)), kNow, TicketVerdict::BadClaims},
        {"empty sub", key.sign(kTicketHeader, claims("", "A", "j", kNow)), kNow, TicketVerdict::BadClaims},
        {"sub a number", key.sign(kTicketHeader, R"({"aud":"vexmor-game","sub":42,"name":"A","jti":"j","iat":)" +
                                                     std::to_string(kNow) + R"(,"exp":)" + std::to_string(kNow + 9) + "}"),
         kNow, TicketVerdict::BadClaims},
        // Any account id the website uses is the ticket's to name; only a store that keeps accounts
        // restricts what it sends on.
        {"sub not digits", key.sign(kTicketHeader, claims("../1", "A", "j", kNow)), kNow, TicketVerdict::Good},
        {"sub of 20 digits", key.sign(kTicketHeader, claims(std::string(20, '7'), "A", "j", kNow)), kNow,
         TicketVerdict::Good},
        {"sub a mail address", key.sign(kTicketHeader, claims("ann@example.org", "A", "j", kNow)), kNow,
         TicketVerdict::Good},
    };
    // accountId starts as "stale" so that a refusal is seen to clear the out-parameter rather than
    // leave what it held.
    for (const Case& c : cases) {
        vxm::SignInTicket t;
        t.accountId = "stale";
        EXPECT_EQ(verifyTicket(c.ticket, key.publicKey(), c.now, t), c.verdict) << c.what;
        // On any verdict but Good, all five fields must come back empty or zero.
        if (c.verdict != TicketVerdict::Good) {
            EXPECT_TRUE(t.accountId.empty() && t.displayName.empty() && t.ticketId.empty() && t.issuedAt == 0 &&
                        t.expiresAt == 0)
                << c.what;
        }
    }

    // The good ticket once more, now reading the fields it yields.
    vxm::SignInTicket t;
    ASSERT_EQ(verifyTicket(goodTicket, key.publicKey(), kNow, t), TicketVerdict::Good);
    EXPECT_EQ(t.accountId, "12345");
    EXPECT_EQ(t.displayName, "Ann");
    EXPECT_EQ(t.ticketId, "t-1_A");
    EXPECT_EQ(t.issuedAt, kNow - 10);
    // kNow - 10 + 300.
    EXPECT_EQ(t.expiresAt, kNow + 290);
    // An id of any bytes comes out as the website wrote it.
    ASSERT_EQ(verifyTicket(key.sign(kTicketHeader, claims(R"(a/b c\u0007\"d)", "Ann", "j", kNow)), key.publicKey(), kNow, t),
              TicketVerdict::Good);
    EXPECT_EQ(t.accountId, "a/b c\a\"d");
}

// Each verdict has a fixed name; 7, one past BadClaims, gets "?". The server's log lines embed
// these names, as in "the ticket is signature does not match" below.
TEST(VerifyTicket, VerdictNames) {
    const std::pair<TicketVerdict, const char*> names[] = {
        {TicketVerdict::Good, "good"},
        {TicketVerdict::NotATicket, "not a ticket"},
        {TicketVerdict::BadSignature, "signature does not match"},
        {TicketVerdict::WrongAudience, "not meant for the game"},
        {TicketVerdict::Expired, "expired"},
        {TicketVerdict::NotYetValid, "issued in the future"},
        {TicketVerdict::BadClaims, "claims missing or wrong"},
        {static_cast<TicketVerdict>(7), "?"},
    };
    // Structured binding over each pair; EXPECT_STREQ compares the texts, not the pointers.
    for (const auto& [verdict, name] : names) EXPECT_STREQ(vxm::ticketVerdictName(verdict), name);
}

// A live server that requires tickets, checks them against this fixture's key, and reads the time
// from wallNow.
class Tickets : public LiveServer {
protected:
    void SetUp() override { startWithKey(server_test::testOptions()); }
    // Takes the options so a test can change others, such as maxPlayers, and start again; the
    // clock lambda captures this, so setting wallNow moves the server's clock at once.
    void startWithKey(vxm::ServerOptions o) {
        o.ticketKey = key.publicKey();
        o.ticketsRequired = true;
        o.wallClock = [this] { return wallNow; };
        startServer(std::move(o));
    }

    // A good ticket issued at the current wallNow with the default 300 s lifetime.
    std::string ticket(const std::string& account, const std::string& name, const std::string& jti) {
        return key.sign(kTicketHeader, claims(account, name, jti, wallNow));
    }

    // Connects and says hello with the ticket; returns once welcomed or sent away.
    std::unique_ptr<TestPeer> admit(const std::string& ticketText, const std::string& helloName = "hello name") {
        // Each call makes a fresh peer, so every attempt is a new connection.
        auto peer = std::make_unique<TestPeer>();
        // A cookie is asked for first and the connection made with it; the EXPECT records a
        // failure of either step but does not stop the test.
        const auto cookie = peer->requestCookie(port, stepping());
        EXPECT_TRUE(cookie && peer->connect(port, *cookie, stepping()));
        vxm::HelloMessage m;
        m.name = helloName;
        m.ticket = ticketText;
        // The current game version, so a refusal can only come from the ticket, never a version
        // mismatch.
        m.version = std::string(vxm::kGameVersion);
        peer->send(vxm::encodeHello(m));
        // Waits for either outcome; the caller then checks whether it was welcomed, or waits for
        // the disconnect and reads the reason.
        EXPECT_TRUE(peer->waitFor([&] { return peer->welcome().has_value() || peer->disconnected; }, stepping()));
        return peer;
    }

    // "(none)" when no reject message arrived, so a failed assertion still prints something
    // readable.
    std::string refusal(const TestPeer& peer) const { return peer.reject() ? peer.reject()->reason : "(none)"; }

    // The key whose public half the server is given; a ticket signed by any other TicketKey fails
    // the signature check.
    TicketKey key;
    // The server's wall clock, which stands still unless a test moves it.
    int64_t wallNow = server_test::unixNow();
};

// Each bad ticket must be refused with the player's text, without the version-mismatch flag, with
// disconnect data 0 and with exactly one new log line.
TEST_F(Tickets, RefusalsTellThePlayerWhatToDo) {
    // Captured once so that every ticket in the table shares the same issue time.
    const int64_t now = wallNow;
    struct Case {
        std::string ticket;
        std::string reason;
        std::string logLine;
    };
    // The rows are an empty ticket, a ticket signed by a fresh key, text that is not a ticket, an
    // expired ticket, and a ticket older than the server.
    const Case cases[] = {
        {"", "This server takes vex-mor.net accounts only: sign in under Online.", "Refused a join: no ticket"},
        {TicketKey().sign(kTicketHeader, claims("7", "A", "j1", now)),
         "The server could not check your sign-in. Try again, or sign out and back in.",
         "Refused a join: the ticket is signature does not match"},
        {"a.b.c", "The server could not check your sign-in. Try again, or sign out and back in.",
         "Refused a join: the ticket is not a ticket"},
        {key.sign(kTicketHeader, claims("7", "A", "j2", now - 600, 300)),
         "Your sign-in ticket ran out before it reached the server. Try again.", "Refused a join: the ticket is expired"},
        {key.sign(kTicketHeader, claims("7", "A", "j3", server->startTime() - 61)),
         "The server restarted since your sign-in ticket was made. Try again.",
         "Refused a join: ticket j3 is older than the server"},
    };
    for (const Case& c : cases) {
        // The log size before this attempt, so only the lines it added are compared.
        const size_t logBefore = log.size();
        const auto peer = admit(c.ticket);
        ASSERT_TRUE(peer->waitFor([&] { return peer->disconnected; }, stepping()));
        EXPECT_EQ(refusal(*peer), c.reason);
        EXPECT_FALSE(peer->reject()->versionMismatch);
        EXPECT_EQ(peer->disconnectData, 0u);
        // Copies the lines logged since logBefore; exactly one is expected.
        const std::vector<std::string> added(log.begin() + static_cast<long>(logBefore), log.end());
        EXPECT_EQ(added, std::vector<std::string>{c.logLine});
    }
    // None of the refused joins left a player behind.
    EXPECT_EQ(server->playingCount(), 0);

    // A minute of difference between the website's clock and the server's start is allowed.
    const auto peer = admit(key.sign(kTicketHeader, claims("7", "Ann", "j4", server->startTime() - 60)));
    // Issued exactly 60 s before the server's start, which is still accepted.
    EXPECT_TRUE(peer->welcome().has_value()) << refusal(*peer);
}

TEST_F(Tickets, TheTicketNamesThePlayerAndCountsOnce) {
    const std::string first = ticket("41", "  Ann\\u0001 ", "once");
    const auto ann = admit(first, "Mallory");
    // ASSERT so that player(*ann) below only runs once Ann is welcomed.
    ASSERT_TRUE(ann->welcome().has_value()) << refusal(*ann);
    EXPECT_EQ(player(*ann).name, "Ann");
    // The connection carries the ticket's sub as its account id.
    EXPECT_EQ(connection(0).accountId, "41");
    EXPECT_TRUE(logged("Ann joined as DPS (1 online)"));

    // The same text again, still inside its lifetime, is refused because its jti was spent.
    const auto again = admit(first);
    ASSERT_TRUE(again->waitFor([&] { return again->disconnected; }, stepping()));
    EXPECT_EQ(refusal(*again), "That sign-in ticket was used already. Try again.");
    EXPECT_TRUE(logged("Refused a join: ticket once was used already"));
    // The first player is still there, untouched by the refused copy.
    EXPECT_EQ(server->playingCount(), 1);

    // A name of spaces only becomes the sanitiser's default.
    const auto blank = admit(ticket("42", "   ", "blank"));
    // A name of spaces only comes out as "Player".
    ASSERT_TRUE(blank->welcome().has_value()) << refusal(*blank);
    EXPECT_EQ(player(*blank).name, "Player");
}

// With room for one, the second ticket is refused for a full server, and once the slot frees it is
// refused again as used: the refused attempt already spent its jti.
TEST_F(Tickets, ATicketRefusedForAFullServerIsSpentToo) {
    // The first server is stopped before its log is cleared, so the restarted server starts with
    // an empty log.
    server.reset();
    log.clear();
    vxm::ServerOptions o = server_test::testOptions();
    o.maxPlayers = 1;
    startWithKey(o);
    const auto first = admit(ticket("1", "One", "first"));
    ASSERT_TRUE(first->welcome().has_value());
    const std::string second = ticket("2", "Two", "second");
    const auto full = admit(second);
    ASSERT_TRUE(full->waitFor([&] { return full->disconnected; }, stepping()));
    EXPECT_EQ(refusal(*full), "Server is full");

    // Disconnects the first peer and waits until the server counts no players, so the retry meets
    // a free slot and only the spent jti can refuse it.
    enet_peer_disconnect(first->peer, 0);
    ASSERT_TRUE(first->waitFor([&] { return first->disconnected && server->playingCount() == 0; }, stepping()));
    const auto retry = admit(second);
    ASSERT_TRUE(retry->waitFor([&] { return retry->disconnected; }, stepping()));
    EXPECT_EQ(refusal(*retry), "That sign-in ticket was used already. Try again.");
}

// Two accounts that differ by a trailing space both play; a third connection of the first account
// pushes its older one out.
TEST_F(Tickets, ANewerConnectionOfAnAccountReplacesTheOlder) {
    // Account ids are the website's own, digits or not; one that differs in a byte is another account.
    const auto older = admit(ticket("olga@example.org", "Olga", "a"));
    const auto other = admit(ticket("olga@example.org ", "Otto", "b"));
    // The first two connections must both be welcomed for the account comparison to mean anything.
    ASSERT_TRUE(older->welcome() && other->welcome());
    // Kept to show the older connection's player is gone from the world.
    const uint16_t olderId = older->welcome()->playerId;

    const auto newer = admit(ticket("olga@example.org", "Olga", "c"));
    ASSERT_TRUE(newer->welcome().has_value()) << refusal(*newer);
    EXPECT_TRUE(logged("Olga joined again from elsewhere: the older connection goes"));
    ASSERT_TRUE(older->waitFor([&] { return older->disconnected; }, stepping()));
    // The pushed-out connection is closed with data 2, where every refusal above used 0.
    EXPECT_EQ(older->disconnectData, 2u);
    EXPECT_EQ(server->world().findPlayer(olderId), nullptr);
    // The account plays once, under its own name again: the older player left before it joined.
    EXPECT_EQ(player(*newer).name, "Olga");
    // Otto and the new Olga; the old Olga no longer counts.
    EXPECT_EQ(server->playingCount(), 2);
    // Collects player names in the world's order.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const PlayerState& p : server->world().players) out.push_back(p.name);
        return out;
    };
    // Otto stays first and the new Olga comes after him: the old Olga was removed, not renamed.
    EXPECT_EQ(names(), (std::vector<std::string>{"Otto", "Olga"}));
}

// A used ticket is remembered as long as it could pass the check: up to a minute past its expiry.
// Forgotten any sooner, it could be played again within that minute and push its player out.
TEST_F(Tickets, AUsedTicketStaysSpentUntilItWouldHaveExpired) {
    const std::string first = ticket("41", "Ann", "replay");
    // Default lifetime, so the ticket issued at wallNow expires 300 s later.
    const int64_t expiry = wallNow + 300;
    const auto ann = admit(first);
    ASSERT_TRUE(ann->welcome().has_value()) << refusal(*ann);

    // At 60 s past expiry the time check still passes, so only the spent list can refuse it; the
    // last log line confirms that reason.
    wallNow = expiry + 60;
    const auto replay = admit(first);
    ASSERT_TRUE(replay->waitFor([&] { return replay->disconnected; }, stepping()));
    EXPECT_EQ(refusal(*replay), "That sign-in ticket was used already. Try again.");
    EXPECT_EQ(log.back(), "Refused a join: ticket replay was used already");

    // One second later the time check itself refuses it as expired, so the spent list need not
    // hold it any longer.
    wallNow = expiry + 61;
    const auto late = admit(first);
    ASSERT_TRUE(late->waitFor([&] { return late->disconnected; }, stepping()));
    EXPECT_EQ(refusal(*late), "Your sign-in ticket ran out before it reached the server. Try again.");

    // Ann played on through both.
    ASSERT_EQ(server->playingCount(), 1);
    // Ann's connection is still up and not closing: neither replay replaced her.
    EXPECT_EQ(connection(0).peer->state, ENET_PEER_STATE_CONNECTED);
    EXPECT_FALSE(connection(0).closing);
    EXPECT_FALSE(logged("Ann joined again from elsewhere: the older connection goes"));
}

}  // namespace
