/*
 * Tests the blocking HTTP client against LocalHttpServer, a local server that records each
 * exchange and can delay, trickle, cut short or hang up its reply, over plain or TLS transport.
 * httpJsonRequest returns an HttpResult that carries status 0 and an error sentence on failure.
 * httpDownload streams a body to a file and returns an error sentence, or an empty string on
 * success. The fixture trusts the test server's certificate before each test and clears that
 * setting afterwards, together with any temporary folder a test asked for, so no test inherits
 * another's trust or files.
 */
#include "website/http.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "support/scoped_environment.h"

namespace fs = std::filesystem;
using testing_support::HttpExchange;
using testing_support::HttpReply;
using testing_support::LocalHttpServer;
using Transport = LocalHttpServer::Transport;

namespace {

// Trusts the local TLS server's certificate, as only tests do.
class HttpClient : public ::testing::Test {
protected:
    void SetUp() override { setTrustedCertificateFile(LocalHttpServer::certificateFile()); }
    void TearDown() override {
        // Several tests change the trusted certificate file per case, so it is cleared here
        // whatever the last case set it to.
        setTrustedCertificateFile("");
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    // The folder is made on first use only. mkdtemp rewrites the trailing XXXXXX in place with a
    // unique suffix, which is why the pattern is a writable array made afresh on each call.
    fs::path folder() {
        if (folder_.empty()) {
            char pattern[] = "/tmp/vexmor-http-test-XXXXXX";
            folder_ = mkdtemp(pattern);
        }
        return folder_;
    }

private:
    fs::path folder_;
};

HttpReply answer(int status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

std::string readFile(const fs::path& path) {
    // A missing file yields an empty string, which the download failure cases compare with
    // pattern(0).
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A port on 127.0.0.1 that nothing listens on.
uint16_t closedPort() {
    // Binding to a zeroed port makes the system pick a free one; getsockname reads it back, and
    // closing the socket leaves nothing listening there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::string pattern(size_t size) {
    std::string text(size, '\0');
    // Each character depends only on its index, so any prefix of pattern(n) equals pattern of that
    // prefix's length. For example, index 0 gives 'a', index 1 gives 'h', and index 13 gives (91 +
    // 1) % 26 = 14, so 'o'.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return text;
}

}  // namespace

TEST_F(HttpClient, SendsMethodPathHeadersAndBodyOverBothTransports) {
    for (Transport transport : {Transport::Plain, Transport::Tls}) {
        // The same reply answers all three requests, so only what the server saw tells them apart.
        LocalHttpServer server(transport, [](const HttpExchange&) { return answer(201, R"({"ok":true})"); });
        HttpRequest post;
        post.method = "POST";
        post.url = server.baseUrl() + "/a?b=1";
        post.body = R"({"login":"ann"})";
        post.token = "tok-123";
        const HttpResult posted = httpJsonRequest(post);
        EXPECT_EQ(posted.status, 201);
        EXPECT_EQ(posted.body, R"({"ok":true})");
        EXPECT_EQ(posted.error, "");

        HttpRequest get;
        // A URL without a path reaches the server as the target "/".
        get.url = server.baseUrl();  // no path at all
        EXPECT_EQ(httpJsonRequest(get).status, 201);

        HttpRequest emptyPost;
        emptyPost.method = "POST";
        emptyPost.url = server.baseUrl() + "/api/game/logout";
        EXPECT_EQ(httpJsonRequest(emptyPost).status, 201);

        // Exchanges are listed in the order the requests were sent: the POST, the bare GET, then
        // the empty POST.
        const std::vector<HttpExchange> seen = server.exchanges();
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].target, "/a?b=1");
        EXPECT_EQ(seen[0].body, R"({"login":"ann"})");
        EXPECT_EQ(seen[0].header("accept"), "application/json");
        EXPECT_EQ(seen[0].header("content-type"), "application/json");
        EXPECT_EQ(seen[0].header("authorization"), "Bearer tok-123");
        EXPECT_EQ(seen[0].header("user-agent"), "vex-mor/0.4.0");

        EXPECT_EQ(seen[1].method, "GET");
        EXPECT_EQ(seen[1].target, "/");
        EXPECT_EQ(seen[1].header("accept"), "application/json");
        EXPECT_FALSE(seen[1].hasHeader("content-type"));
        EXPECT_FALSE(seen[1].hasHeader("authorization"));
        EXPECT_EQ(seen[1].body, "");

        EXPECT_EQ(seen[2].method, "POST");
        // An empty POST still declares a zero length, but it names no type for its missing body.
        EXPECT_EQ(seen[2].header("content-length"), "0");
        EXPECT_FALSE(seen[2].hasHeader("content-type"));  // not even a form type of the library's own
        EXPECT_FALSE(seen[2].hasHeader("authorization"));
    }
}

TEST_F(HttpClient, AnswersUpToOneMebibyteAreKeptWhole) {
    for (Transport transport : {Transport::Plain, Transport::Tls}) {
        LocalHttpServer server(transport, [](const HttpExchange& e) {
            // The target chooses the size: exactly kMaxAnswerBytes for "/exact", and one byte more
            // for any other target.
            return answer(200, pattern(e.target == "/exact" ? kMaxAnswerBytes : kMaxAnswerBytes + 1));
        });
        HttpRequest request;
        request.url = server.baseUrl() + "/exact";
        const HttpResult exact = httpJsonRequest(request);
        EXPECT_EQ(exact.status, 200);
        EXPECT_EQ(exact.body, pattern(kMaxAnswerBytes));

        request.url = server.baseUrl() + "/over";
        const HttpResult over = httpJsonRequest(request);
        // One byte over the limit fails the whole answer; no truncated body is returned.
        EXPECT_EQ(over.status, 0);
        EXPECT_EQ(over.body, "");
        EXPECT_EQ(over.error, "The answer was too long");
    }
}

TEST_F(HttpClient, TransportFailuresBecomeSentences) {
    struct Case {
        const char* name;
        Transport transport;
        HttpReply reply;
        bool trustServer;
        // Short only where the time-out is the point: reading the system's certificate store and
        // the handshake can take seconds on a loaded machine.
        int timeoutSeconds;
        const char* error;
    };
    HttpReply hangUp;
    // The server closes the connection without sending a reply.
    hangUp.hangUp = true;
    HttpReply silent;
    // The head is held for 10 s, far beyond the 1 s time-out of its case.
    silent.headDelayMs = 10000;
    HttpReply trickle = answer(200, std::string(20, 'x'));
    // Twenty bytes come one at a time, 300 ms apart. Each gap stays under the 1 s time-out, but
    // from about the fourth byte on, each arrives more than 1 s after the call began. The call
    // therefore fails as too long rather than as timed out.
    trickle.pieceBytes = 1;
    trickle.pieceDelayMs = 300;
    const Case cases[] = {
        {"hang-up", Transport::Plain, hangUp, true, 60, "The connection was reset"},
        {"no answer within the time-out", Transport::Plain, silent, true, 1, "The connection timed out"},
        {"answer trickling past the time-out", Transport::Plain, trickle, true, 1, "The website took too long to answer"},
        {"certificate nobody vouches for", Transport::Tls, answer(200, "{}"), false, 60,
         "The server's certificate was not accepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.transport, [&](const HttpExchange&) { return c.reply; });
        // The last case clears the trust, so the local TLS server's certificate is refused.
        setTrustedCertificateFile(c.trustServer ? LocalHttpServer::certificateFile() : "");
        HttpRequest request;
        request.url = server.baseUrl() + "/api/status";
        request.timeoutSeconds = c.timeoutSeconds;
        const HttpResult result = httpJsonRequest(request);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.body, "");
        EXPECT_EQ(result.error, c.error);
    }

    HttpRequest refused;
    // Nothing listens on this port, so the connection itself is refused.
    refused.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/status";
    const HttpResult result = httpJsonRequest(refused);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "Could not connect to the server");
}

// Every wait of a call (the handshake, the head, each piece of the body) has the whole time-out
// T to itself; the call as a whole is bounded only where a piece of the body arrives after T,
// counted from its start. T is 2 s here and the slow steps take 0.6 T each.
TEST_F(HttpClient, EachWaitHasTheTimeOutToItself) {
    struct Case {
        const char* name;
        int handshakeDelayMs;
        HttpReply reply;
        int status;
        const char* body;
        const char* error;
    };
    HttpReply slowHeadNoBody = answer(204, "");
    slowHeadNoBody.headDelayMs = 1200;
    HttpReply slowHeadSlowBody = answer(200, R"({"late":true})");
    slowHeadSlowBody.headDelayMs = 1200;
    slowHeadSlowBody.pieceDelayMs = 1200;
    HttpReply slowHeadWithBody = answer(200, "{}");
    slowHeadWithBody.headDelayMs = 1200;
    HttpReply stalledBody = answer(200, "{}");
    stalledBody.pieceDelayMs = 3000;
    // Here T is 2 s, so each slow step takes 1.2 s. A slow handshake plus a slow head reaches 2.4
    // s yet succeeds because no body follows. A body arriving with or after a head at 2.4 s
    // exceeds T and fails as too long. A single 3 s wait for the body exceeds T and times out.
    const Case cases[] = {
        {"slow handshake, slow head, no body", 1200, slowHeadNoBody, 204, "", ""},
        {"slow head, body within the time-out", 0, slowHeadWithBody, 200, "{}", ""},
        {"slow head, then the body after the time-out", 0, slowHeadSlowBody, 0, "",
         "The website took too long to answer"},
        {"slow handshake, slow head, the body with it but after the time-out", 1200, slowHeadWithBody, 0, "",
         "The website took too long to answer"},
        {"one wait longer than the time-out", 0, stalledBody, 0, "", "The connection timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TLS is used so that there is a handshake the server can delay.
        LocalHttpServer server(Transport::Tls, [&](const HttpExchange&) { return c.reply; });
        server.setHandshakeDelayMs(c.handshakeDelayMs);
        HttpRequest request;
        request.url = server.baseUrl() + "/api/status";
        request.timeoutSeconds = 2;
        const HttpResult result = httpJsonRequest(request);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST_F(HttpClient, RefusedAddressesAndTokensNeverReachTheNetwork) {
    LocalHttpServer server(Transport::Plain, [](const HttpExchange&) { return answer(200, "{}"); });
    // Every case targets this server's port, so a zero connection count at the end shows that no
    // case reached it.
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string url;
        std::string token;
        const char* error;
    };
    const Case cases[] = {
        {"", "", "Bad address"},
        {"ftp://127.0.0.1:" + port + "/x", "", "Bad address"},
        {"127.0.0.1:" + port + "/x", "", "Bad address"},
        // Clear text only to this computer, so a password never crosses a network unprotected.
        {"http://example.com:" + port + "/x", "", "Only https addresses are allowed"},
        {"http://127.0.0.2:" + port + "/x", "", "Only https addresses are allowed"},
        {"http://user@127.0.0.1:" + port + "/x", "", "Only https addresses are allowed"},
        {"HTTP://127.0.0.1:" + port + "/x", "", "Only https addresses are allowed"},
        // A token is one header value: a line break in it would add header lines of its own.
        {"http://127.0.0.1:" + port + "/x", "abc\r\nX-Admin: 1", "The sign-in token isn't usable"},
        {"http://127.0.0.1:" + port + "/x", "abc def", "The sign-in token isn't usable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest request;
        request.url = c.url;
        request.token = c.token;
        const HttpResult result = httpJsonRequest(request);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.error, c.error);

        DownloadRequest download;
        download.url = c.url;
        download.path = folder() / "never";
        download.expectedSize = 10;
        // Downloads carry no token, so the token cases are checked only for JSON requests; in
        // every case no file may appear.
        if (c.token.empty()) {
            EXPECT_EQ(httpDownload(download), c.error);
        }
        EXPECT_FALSE(fs::exists(download.path));
    }
    EXPECT_EQ(server.connections(), 0);

    HttpRequest local;
    local.url = "http://localhost:" + port + "/ok";
    // The same port reached as localhost over plain http is accepted, so the refusals above turn
    // on the address, not on the server.
    EXPECT_EQ(httpJsonRequest(local).status, 200);
}

// Where a redirect may lead and what goes along: only to https; a body (the sign-in's name and
// password) never to another site, the token never beyond the site the call began with; within
// one site a redirect works as HTTP has it (307 and 308 repeat the POST, 302 and 303 make a GET).
TEST_F(HttpClient, RedirectsGoOnlyToHttpsAndTakeNoSecretToAnotherSite) {
    LocalHttpServer other(Transport::Tls, [](const HttpExchange&) { return answer(200, R"({"other":true})"); });
    // "/r/STATUS/WHERE" redirects with that status to another site, within this one, or to http.
    LocalHttpServer site(Transport::Tls, [&](const HttpExchange& e) {
        if (e.target == "/new") return answer(200, R"({"same":true})");
        if (e.target == "/loop") {
            HttpReply reply = answer(302, "again");
            reply.headers.emplace_back("Location", "/loop");
            return reply;
        }
        // A target such as "/r/307/other" gives "other" from offset 7 and the status "307" from
        // offset 3. Any other ending, such as "http", keeps the plain http location to this same
        // server.
        const std::string where = e.target.substr(7);
        std::string location = "http://127.0.0.1:" + std::to_string(site.port()) + "/new";
        // The other server differs in host name and port, so a redirect there counts as a move to
        // another site.
        if (where == "other") location = "https://localhost:" + std::to_string(other.port()) + "/new";
        if (where == "same") location = "/new";
        HttpReply reply = answer(std::stoi(e.target.substr(3, 3)), "moved");
        reply.headers.emplace_back("Location", location);
        return reply;
    });
    const std::string signIn = R"({"login":"ann","password":"pw"})";
    struct Case {
        const char* path;
        std::string body;
        const char* error;      // empty: followed
        const char* seenMethod;  // at the redirect's target
        bool bodySeen;
        bool tokenSeen;
    };
    // A 307 or 308 redirect would repeat the POST with its body, so such a redirect to another
    // site is refused outright. A 302 or 303 becomes a GET without a body and is followed. Neither
    // kind carries the token off the site.
    const Case cases[] = {
        {"/r/307/other", signIn, "The website redirected the request to another site", "", false, false},
        {"/r/308/other", signIn, "The website redirected the request to another site", "", false, false},
        {"/r/302/other", signIn, "", "GET", false, false},
        {"/r/303/other", signIn, "", "GET", false, false},
        {"/r/307/other", "", "", "POST", false, false},
        {"/r/307/same", signIn, "", "POST", true, true},
        {"/r/308/same", signIn, "", "POST", true, true},
        {"/r/302/same", signIn, "", "GET", false, true},
        {"/r/301/http", "", "The website redirected to an address without https", "", false, false},
        {"/r/307/http", signIn, "The website redirected to an address without https", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.body.empty() ? " without a body" : " with a body"));
        const size_t siteBefore = site.exchanges().size();
        const size_t otherBefore = other.exchanges().size();
        HttpRequest request;
        request.method = "POST";
        request.url = site.baseUrl() + c.path;
        request.body = c.body;
        request.token = "secret-token";
        const HttpResult result = httpJsonRequest(request);
        const bool toOther = std::string(c.path).find("other") != std::string::npos;
        const std::vector<HttpExchange> seen = toOther ? other.exchanges() : site.exchanges();
        // On this site, the request itself is the first new exchange, so the followed one comes
        // after it. On the other site, the followed request is the first new exchange. In both
        // cases, one more exchange than firstNew means that exactly one redirect was followed.
        const size_t firstNew = toOther ? otherBefore : siteBefore + 1;
        if (*c.error != '\0') {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.error, c.error);
            // A refused redirect leaves only the first request at this site and nothing at the
            // other.
            EXPECT_EQ(site.exchanges().size(), siteBefore + 1);
            EXPECT_EQ(other.exchanges().size(), otherBefore);
            continue;
        }
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.body, toOther ? R"({"other":true})" : R"({"same":true})");
        ASSERT_EQ(seen.size(), firstNew + 1);
        const HttpExchange& followed = seen.back();
        EXPECT_EQ(followed.target, "/new");
        EXPECT_EQ(followed.method, c.seenMethod);
        EXPECT_EQ(followed.body, c.bodySeen ? c.body : "");
        EXPECT_EQ(followed.header("authorization"), c.tokenSeen ? "Bearer secret-token" : "");
    }

    // A release download may move to another site; the redirect's own body is not the file.
    DownloadRequest download;
    download.url = site.baseUrl() + "/r/302/other";
    download.path = folder() / "moved";
    download.expectedSize = 100;
    // The file holds the other site's answer, not the "moved" text of the redirect itself.
    EXPECT_EQ(httpDownload(download), "");
    EXPECT_EQ(readFile(download.path), R"({"other":true})");
    download.url = site.baseUrl() + "/r/302/http";
    EXPECT_EQ(httpDownload(download), "The website redirected to an address without https");

    // A site that redirects for ever: five hops are followed, and the last redirect is the answer,
    // which reads as a status the caller did not expect.
    size_t before = site.exchanges().size();
    HttpRequest loop;
    loop.url = site.baseUrl() + "/loop";
    const HttpResult looped = httpJsonRequest(loop);
    EXPECT_EQ(looped.status, 302);
    EXPECT_EQ(looped.body, "again");
    EXPECT_EQ(looped.error, "");
    // The first request plus five followed hops makes six exchanges.
    EXPECT_EQ(site.exchanges().size(), before + 6);
    before = site.exchanges().size();
    download.url = site.baseUrl() + "/loop";
    // A download treats the final unfollowed 302 as a failure, where a JSON request returned it as
    // its answer.
    EXPECT_EQ(httpDownload(download), "The website answered 302");
    EXPECT_EQ(site.exchanges().size(), before + 6);
}

// Plain http goes only to this computer, and never through a proxy that the environment names: the
// proxy would see the request and its token.
TEST_F(HttpClient, PlainHttpToThisComputerBypassesAnyProxy) {
    LocalHttpServer proxy(Transport::Plain, [](const HttpExchange&) { return answer(200, R"({"proxy":true})"); });
    LocalHttpServer server(Transport::Plain, [](const HttpExchange&) { return answer(200, "{}"); });
    const std::string proxyUrl = proxy.baseUrl();
    // Every proxy variable points at the recording proxy, and the no_proxy variables are given no
    // value, so no exemption in the environment can explain a bypass.
    const testing_support::ScopedEnvironment environment({{"http_proxy", proxyUrl},
                                         {"HTTP_PROXY", proxyUrl},
                                         {"all_proxy", proxyUrl},
                                         {"ALL_PROXY", proxyUrl},
                                         {"no_proxy", std::nullopt},
                                         {"NO_PROXY", std::nullopt}});
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        HttpRequest request;
        request.url = "http://" + host + ":" + std::to_string(server.port()) + "/api/game/ticket";
        request.method = "POST";
        request.token = "secret-token";
        const HttpResult result = httpJsonRequest(request);
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.body, "{}");

        DownloadRequest download;
        download.url = "http://" + host + ":" + std::to_string(server.port()) + "/game.tar.gz";
        download.path = folder() / host;
        download.expectedSize = 100;
        EXPECT_EQ(httpDownload(download), "");
        EXPECT_EQ(readFile(download.path), "{}");
    }
    EXPECT_EQ(proxy.connections(), 0);
    // Each host makes one JSON request and one download, so there are four exchanges, the first
    // being the POST with its token.
    ASSERT_EQ(server.exchanges().size(), 4u);
    EXPECT_EQ(server.exchanges()[0].header("authorization"), "Bearer secret-token");
}

TEST_F(HttpClient, DownloadStreamsToTheFileWithProgress) {
    // At 16384 bytes a piece, 200000 bytes arrive as 12 full pieces of 196608 bytes in all, then a
    // final 3392.
    const std::string content = pattern(200000);
    LocalHttpServer server(Transport::Tls, [&](const HttpExchange&) {
        HttpReply reply = answer(200, content);
        reply.pieceBytes = 16384;
        return reply;
    });
    std::atomic<int64_t> progress{0};
    DownloadRequest request;
    request.url = server.baseUrl() + "/game-0.5.0.tar.gz";
    request.path = folder() / "game.tar.gz";
    request.expectedSize = static_cast<int64_t>(content.size());
    request.progress = &progress;
    EXPECT_EQ(httpDownload(request), "");
    EXPECT_EQ(readFile(request.path), content);
    EXPECT_EQ(progress.load(), static_cast<int64_t>(content.size()));
    // The downloaded file is readable and writable by its owner only.
    EXPECT_EQ(fs::status(request.path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A download sends no header text of its own: only what HTTP needs and the user agent.
    const std::vector<HttpExchange> seen = server.exchanges();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    std::vector<std::string> names;
    for (const auto& header : seen[0].headers) names.push_back(header.first);
    // The request carries exactly these two headers, in this order.
    EXPECT_EQ(names, (std::vector<std::string>{"host", "user-agent"}));
}

TEST_F(HttpClient, DownloadFailuresAndShortBodies) {
    struct Case {
        const char* name;
        HttpReply reply;
        int64_t expected;
        const char* error;
        bool fileMade;
        size_t bytesKept;
        bool upTo;  // the pieces before the limit arrive as the network groups them: a prefix of at most bytesKept
    };
    HttpReply cutOff = answer(200, pattern(500));
    // The head promises 1000 bytes, but only 500 are sent before the connection ends.
    cutOff.contentLength = 1000;  // the connection ends half way
    HttpReply over = answer(200, pattern(3000));
    // 3000 bytes arrive in pieces of 1000 against an expected 2500, so writing must stop at 2500.
    over.pieceBytes = 1000;
    over.pieceDelayMs = 30;
    // A 404 makes no file, even when it has a body. A body shorter than expected is accepted, and
    // an empty body leaves an empty file. A cut-off body keeps the 500 bytes it received, together
    // with the reset error.
    const Case cases[] = {
        {"not found", answer(404, "missing"), 100, "The website answered 404", false, 0, false},
        {"not found without a body", answer(404, ""), 100, "The website answered 404", false, 0, false},
        {"shorter than expected", answer(200, pattern(60)), 100, "", true, 60, false},
        {"empty", answer(200, ""), 100, "", true, 0, false},
        {"larger than expected", over, 2500, "The download is larger than it should be", true, 2500, true},
        {"cut off", cutOff, 1000, "The connection was reset", true, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(Transport::Plain, [&](const HttpExchange&) { return c.reply; });
        DownloadRequest request;
        request.url = server.baseUrl() + "/file";
        request.path = folder() / c.name;
        request.expectedSize = c.expected;
        EXPECT_EQ(httpDownload(request), c.error);
        EXPECT_EQ(fs::exists(request.path), c.fileMade);
        const std::string kept = readFile(request.path);
        // The network may merge pieces, so the kept file may be any prefix up to 2500 bytes;
        // comparing it with pattern of its own length checks its content.
        if (c.upTo) {
            EXPECT_LE(kept.size(), c.bytesKept);
            EXPECT_EQ(kept, pattern(kept.size()));
        } else {
            EXPECT_EQ(kept, pattern(c.bytesKept));
        }
    }
}

TEST_F(HttpClient, CancelStopsADownloadBetweenPieces) {
    LocalHttpServer server(Transport::Plain, [](const HttpExchange&) {
        // 100000 bytes in pieces of 1000, 50 ms apart, takes about 5 s, leaving the canceller
        // ample time to act mid-download.
        HttpReply reply = answer(200, pattern(100000));
        reply.pieceBytes = 1000;
        reply.pieceDelayMs = 50;
        return reply;
    });
    std::atomic<int64_t> progress{0};
    std::atomic<bool> cancel{false};
    DownloadRequest request;
    request.url = server.baseUrl() + "/file";
    request.path = folder() / "file";
    request.expectedSize = 100000;
    request.progress = &progress;
    request.cancel = &cancel;
    std::thread canceller([&] {
        while (progress.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cancel.store(true);
    });
    EXPECT_EQ(httpDownload(request), "Cancelled");
    canceller.join();
    EXPECT_GT(progress.load(), 0);
    EXPECT_LT(progress.load(), 100000);
}

TEST_F(HttpClient, DownloadNeverWritesThroughALink) {
    LocalHttpServer server(Transport::Plain, [](const HttpExchange&) { return answer(200, "payload"); });
    const fs::path victim = folder() / "victim";
    std::ofstream(victim) << "keep me";
    // The download path is a symbolic link to a file with content that must survive the download.
    fs::create_symlink(victim, folder() / "download");
    DownloadRequest request;
    request.url = server.baseUrl() + "/file";
    request.path = folder() / "download";
    request.expectedSize = 100;
    EXPECT_EQ(httpDownload(request), "Could not keep the download");
    EXPECT_EQ(readFile(victim), "keep me");
}
