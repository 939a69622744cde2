/*
 * Checks the website calls as the local HTTPS server receives them, and how readApiResult turns
 * status, body and transport error into a kind, an error code, a sentence and a parsed object.
 * Some cases go over a real server, picked by a number in the request path, and others feed
 * HttpResult values in directly. readServerStatus and websiteHost are checked on their own with
 * tables of inputs.
 */
#include "website/api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "local_http_server.h"

using testing_support::HttpExchange;
using testing_support::HttpReply;
using testing_support::LocalHttpServer;

namespace {

// Trusts the local server's certificate for the duration of each test and resets it afterwards.
class WebsiteApi : public ::testing::Test {
protected:
    void SetUp() override { setTrustedCertificateFile(LocalHttpServer::certificateFile()); }
    void TearDown() override { setTrustedCertificateFile(""); }
};

}  // namespace

TEST_F(WebsiteApi, EveryCallReachesTheWebsiteAsItExpects) {
    // Answers every request with an empty object, so only the request side is under test.
    LocalHttpServer server(LocalHttpServer::Transport::Tls, [](const HttpExchange&) {
        HttpReply reply;
        reply.body = "{}";
        return reply;
    });
    const std::string base = server.baseUrl();
    struct Case {
        HttpRequest request;
        const char* method;
        const char* target;
        const char* body;
        const char* authorization;  // empty: none
        int timeoutSeconds;
    };
    // Each builder fixes method, path, body, bearer header and timeout: 10 seconds for sign-in,
    // two-factor and ticket, 5 for sign-out, 6 for status and latest release.
    const Case cases[] = {
        {signInRequest(base, "ann@example.com", "pw"), "POST", "/api/game/login",
         R"({"login":"ann@example.com","password":"pw"})", "", 10},
        {twoFactorRequest(base, "p-17", "123456"), "POST", "/api/game/login/2fa", R"({"pending":"p-17","code":"123456"})",
         "", 10},
        {signOutRequest(base, "tok"), "POST", "/api/game/logout", "", "Bearer tok", 5},
        {statusRequest(base), "GET", "/api/status", "", "", 6},
        {ticketRequest(base, "tok"), "POST", "/api/game/ticket", "", "Bearer tok", 10},
        {latestReleaseRequest(base), "GET", "/api/game/latest", "", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(c.request.timeoutSeconds, c.timeoutSeconds);
        const size_t before = server.exchanges().size();
        EXPECT_EQ(httpJsonRequest(c.request).status, 200);
        // Exactly one exchange per call, so back() is this call's.
        ASSERT_EQ(server.exchanges().size(), before + 1);
        const HttpExchange seen = server.exchanges().back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.target, c.target);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.header("accept"), "application/json");
        // Content-Type is sent only when there is a body.
        EXPECT_EQ(seen.header("content-type"), std::string(c.body).empty() ? "" : "application/json");
        EXPECT_EQ(seen.header("authorization"), c.authorization);
    }
}

TEST_F(WebsiteApi, SignInTextsAreWrittenAsJsonStrings) {
    EXPECT_EQ(signInRequest("https://w", "a\"b\\c", "line\nbreak").body,
              R"({"login":"a\"b\\c","password":"line\u000abreak"})");
    // Non-ASCII characters go into the JSON unchanged.
    EXPECT_EQ(twoFactorRequest("https://w", "id", "Ünï").body, "{\"pending\":\"id\",\"code\":\"Ünï\"}");
}

// Each answer is served by a real server and read the way the interface reads it.
TEST_F(WebsiteApi, AnswersBecomeResultsAndSentences) {
    // Only an Ok answer whose body is an object keeps its parsed JSON; 204 with no body is Ok with
    // Null, and a non-string error gives an empty code and "()".
    struct Case {
        const char* name;
        int status;
        std::string body;
        int kind;
        const char* errorCode;
        std::string message;
        bool isObject;
    };
    // HOST stands for the server's host and port, known once it runs.
    std::vector<Case> cases = {
        {"signed in", 200, R"({"token":"t","name":"Ann"})", ApiResult::Ok, "", "", true},
        {"no content", 204, "", ApiResult::Ok, "", "", false},
        {"array instead of object", 200, "[1,2]", ApiResult::Failed, "", "HOST isn't answering the game right now (200). Try again later.", false},
        {"broken JSON", 200, "{\"token\":", ApiResult::Failed, "", "HOST isn't answering the game right now (200). Try again later.", false},
        {"refused with a message", 401, R"({"error":"credentials","message":"Wrong name or password."})",
         ApiResult::Refused, "credentials", "Wrong name or password.", false},
        {"refused without a message", 401, R"({"error":"credentials"})", ApiResult::Refused, "credentials",
         "The website said no (credentials).", false},
        {"error that is not a string", 403, R"({"error":7})", ApiResult::Refused, "", "The website said no ().", false},
        {"plain-text outage", 503, "Service Unavailable", ApiResult::Failed, "",
         "HOST isn't answering the game right now (503). Try again later.", false},
        {"object without error", 500, R"({"message":"x"})", ApiResult::Failed, "",
         "HOST isn't answering the game right now (500). Try again later.", false},
    };
    LocalHttpServer server(LocalHttpServer::Transport::Tls, [&](const HttpExchange& e) {
        // The path picks the case: a target of "/3" gives stoul("3"), so cases[3].
        const Case& c = cases[std::stoul(e.target.substr(1))];
        HttpReply reply;
        reply.status = c.status;
        reply.body = c.body;
        return reply;
    });
    // Known only once the server runs; it replaces the HOST placeholder in the expected sentences.
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = server.baseUrl() + "/" + std::to_string(i);
        // The base URL ends in a slash, yet the sentence names host and port only.
        const ApiResult result = readApiResult(server.baseUrl() + "/", httpJsonRequest(request));
        std::string message = c.message;
        if (message.rfind("HOST", 0) == 0) message.replace(0, 4, hostAndPort);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errorCode, c.errorCode);
        EXPECT_EQ(result.message, message);
        EXPECT_EQ(result.json.kind == vxm::JsonKind::Object, c.isObject);
        if (c.isObject) {
            EXPECT_EQ(result.json.stringMember("name"), "Ann");
        } else {
            EXPECT_EQ(result.json.kind, vxm::JsonKind::Null);
        }
    }
}

TEST_F(WebsiteApi, UnreachableWebsiteNamesItsHostAndTheReason) {
    HttpResult failed;
    failed.error = "The connection timed out";
    // A transport error is added to the sentence in parentheses; with no error there are none.
    EXPECT_EQ(readApiResult("https://vex-mor.net", failed).message,
              "Can't reach vex-mor.net. Check your internet connection. (The connection timed out)");
    EXPECT_EQ(readApiResult("https://vex-mor.net", HttpResult{}).message,
              "Can't reach vex-mor.net. Check your internet connection.");
    EXPECT_EQ(readApiResult("https://vex-mor.net", failed).kind, ApiResult::Failed);

    // A status without a complete answer is the same failure, whatever the body says.
    LocalHttpServer server(LocalHttpServer::Transport::Plain, [](const HttpExchange&) {
        HttpReply reply;
        // The server closes the connection without answering, which reaches readApiResult as
        // status 0 with a reset error.
        reply.hangUp = true;
        return reply;
    });
    HttpRequest request = statusRequest(server.baseUrl());
    const ApiResult result = readApiResult(server.baseUrl(), httpJsonRequest(request));
    EXPECT_EQ(result.kind, ApiResult::Failed);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.message, "Can't reach 127.0.0.1:" + std::to_string(server.port()) +
                                  ". Check your internet connection. (The connection was reset)");
}

TEST(WebsiteStatus, StatusWordsAreExact) {
    struct Case {
        std::string body;
        ServerStatus status;
        const char* message;
    };
    // Status words match in exact case only: "Online" gives Unknown, yet its message is still
    // taken; non-string fields give Unknown and an empty message.
    const Case cases[] = {
        {R"({"status":"online","message":"All good"})", ServerStatus::Online, "All good"},
        {R"({"status":"offline","message":"Back at 6"})", ServerStatus::Offline, "Back at 6"},
        {R"({"status":"maintenance"})", ServerStatus::Maintenance, ""},
        {R"({"status":"Online","message":"m"})", ServerStatus::Unknown, "m"},
        {R"({"status":1,"message":2})", ServerStatus::Unknown, ""},
        {R"({})", ServerStatus::Unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        HttpResult answer;
        answer.status = 200;
        answer.body = c.body;
        // Starts stale to show the message is always overwritten, even with an empty one.
        std::string message = "stale";
        EXPECT_EQ(readServerStatus(readApiResult("https://w", answer), message), c.status);
        EXPECT_EQ(message, c.message);
    }
    HttpResult refused;
    refused.status = 500;
    // A refused answer gives Unknown and clears the message even though its body holds status-like
    // text.
    refused.body = R"({"error":"x","message":"online"})";
    std::string message = "stale";
    EXPECT_EQ(readServerStatus(readApiResult("https://w", refused), message), ServerStatus::Unknown);
    EXPECT_EQ(message, "");
}

TEST(WebsiteHost, KeepsHostAndPortOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://vex-mor.net", "vex-mor.net"},
        {"https://vex-mor.net:8443/game/api", "vex-mor.net:8443"},
        {"http://127.0.0.1:8080", "127.0.0.1:8080"},
        {"vex-mor.net/x", "vex-mor.net"},
        {"", ""},
    };
    // Scheme and path are dropped, the port is kept, a base with no scheme still works, and empty
    // stays empty.
    for (const auto& [base, host] : cases) EXPECT_EQ(websiteHost(base), host) << base;
}
