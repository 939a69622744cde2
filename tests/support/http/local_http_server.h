#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for the tests of the website client and the updater, plain or
// over TLS with a certificate made at first use. Each test hands it a function that answers one
// request; the server records every request it read (method, target, headers, body) and can answer
// slowly, in pieces, with a wrong length, or not at all.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct HttpExchange {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in order
    std::string body;

    bool hasHeader(const std::string& lowerName) const;
    // The first header of that name; empty when there is none.
    std::string header(const std::string& lowerName) const;
};

struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int64_t contentLength = -1;  // announced length; -1: the body's size
    size_t pieceBytes = 0;       // write the body in pieces of this size (0: at once)
    int pieceDelayMs = 0;        // pause before each piece
    int headDelayMs = 0;         // pause before the status line
    bool hangUp = false;         // close the connection without answering
};

class LocalHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;
    enum class Transport { Plain, Tls };

    LocalHttpServer(Transport transport, Handler handler);
    ~LocalHttpServer();  // stops at once, interrupting pauses, and joins every connection
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t port() const;
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT", no trailing slash.
    std::string baseUrl() const;
    std::vector<HttpExchange> exchanges() const;
    // Connections accepted so far, answered or not.
    int connections() const;
    // A TLS server pauses this long before each handshake: a slow connection.
    void setHandshakeDelayMs(int ms);

    // The PEM file of the TLS server's self-signed certificate (for 127.0.0.1, localhost and ::1).
    static std::string certificateFile();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
