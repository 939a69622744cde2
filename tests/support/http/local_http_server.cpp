/*
 * A loopback HTTP/1.1 server, plain or TLS, that answers each request through a test-supplied
 * handler and records what it read. One acceptor thread polls the listening socket and starts a
 * thread per connection. That thread optionally waits, does the TLS handshake, parses one request,
 * calls the handler, records the exchange, writes the reply (possibly delayed, in pieces or with a
 * false length) and closes the socket. The flag `stopping`, the recorded exchanges, the open
 * sockets and the threads are all guarded by one mutex. The destructor sets the flag, shuts the
 * open sockets and wakes every pause before joining.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

// Names are stored lower-cased by readRequest, so the comparison is exact and the caller must pass
// a lower-case name.
bool HttpExchange::hasHeader(const std::string& lowerName) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == lowerName; });
}

// An absent header and one with an empty value both give ""; hasHeader tells the two apart.
std::string HttpExchange::header(const std::string& lowerName) const {
    for (const auto& h : headers) {
        if (h.first == lowerName) return h.second;
    }
    return {};
}

namespace {

// The self-signed certificate and its key, made once per test process.
struct Credentials {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    std::filesystem::path folder;
    std::string file;

    // Version value 2 is X.509 v3, which the extensions below require. The certificate is valid
    // from an hour ago until 7 × 86400 seconds (seven days) ahead.
    Credentials() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (key == nullptr || certificate == nullptr) throw std::runtime_error("could not make a test key");
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 7 * 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        const std::pair<int, const char*> extensions[] = {
            {NID_basic_constraints, "critical,CA:TRUE"},
            {NID_subject_key_identifier, "hash"},
            {NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost"},
        };
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(certificate, key, EVP_sha256());

        // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the real folder, which the
        // destructor removes.
        char pattern[] = "/tmp/vexmor-test-tls-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("could not make a folder for the certificate");
        folder = pattern;
        file = (folder / "certificate.pem").string();
        FILE* out = std::fopen(file.c_str(), "w");
        if (out == nullptr) throw std::runtime_error("could not write the certificate");
        PEM_write_X509(out, certificate);
        std::fclose(out);
    }
    ~Credentials() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

// A function-local static: built on the first call with thread-safe initialisation and destroyed
// at process exit, so one certificate and file serve every server in the process.
Credentials& credentials() {
    static Credentials made;
    return made;
}

// Codes not listed get the reason "Status"; only the number on the status line varies.
std::string reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips only spaces and tabs, the whitespace allowed around a header value.
std::string trim(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(start, end - start);
}

}  // namespace

struct LocalHttpServer::Impl {
    Transport transport;
    Handler handler;
    int listener = -1;
    uint16_t port = 0;
    SSL_CTX* tls = nullptr;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::vector<HttpExchange> exchanges;
    std::vector<int> openSockets;
    std::vector<std::thread> threads;
    // Counted as soon as accept succeeds, before any handshake or request, so connections that
    // were refused or hung up still count.
    std::atomic<int> connections{0};
    std::atomic<int> handshakeDelayMs{0};
    std::thread acceptor;

    // False when the server is stopping.
    bool pause(int ms) {
        std::unique_lock<std::mutex> lock(mutex);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
    }

    bool isStopping() {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    struct Connection {
        int fd = -1;
        SSL* ssl = nullptr;

        // End of stream, error and the 5-second receive timeout all come back as -1, so callers
        // test only n <= 0.
        long read(char* data, size_t size) {
            if (ssl != nullptr) {
                const int n = SSL_read(ssl, data, static_cast<int>(size));
                return n > 0 ? n : -1;
            }
            const ssize_t n = ::recv(fd, data, size, 0);
            return n > 0 ? n : -1;
        }
        // send and SSL_write may write only part of the data, hence the loop. MSG_NOSIGNAL keeps a
        // closed peer from raising SIGPIPE on the plain path.
        bool write(const char* data, size_t size) {
            while (size > 0) {
                long n;
                if (ssl != nullptr) {
                    n = SSL_write(ssl, data, static_cast<int>(size));
                } else {
                    n = ::send(fd, data, size, MSG_NOSIGNAL);
                }
                if (n <= 0) return false;
                data += n;
                size -= static_cast<size_t>(n);
            }
            return true;
        }
    };

    // Reads until the blank line ending the head. The size check comes before each read, so a head
    // may reach 65536 plus one buffer before the request is dropped. The request line needs two
    // spaces; the HTTP version is ignored.
    bool readRequest(Connection& c, HttpExchange& exchange) {
        std::string data;
        char buffer[16384];
        size_t headEnd = std::string::npos;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (data.size() > 65536) return false;
            const long n = c.read(buffer, sizeof buffer);
            if (n <= 0) return false;
            data.append(buffer, static_cast<size_t>(n));
        }
        const std::string head = data.substr(0, headEnd);
        std::string rest = data.substr(headEnd + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t space1 = requestLine.find(' ');
        const size_t space2 = requestLine.find(' ', space1 + 1);
        if (space1 == std::string::npos || space2 == std::string::npos) return false;
        exchange.method = requestLine.substr(0, space1);
        exchange.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
        // lineEnd begins at the end of the request line; each pass takes the next line, and the
        // last pass is the one where find returns npos. Lines without a colon are skipped.
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            exchange.headers.emplace_back(lower(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }
        // A non-numeric Content-Length parses as 0. Chunked bodies are not read.
        const size_t length = exchange.hasHeader("content-length")
                                  ? static_cast<size_t>(std::strtoull(exchange.header("content-length").c_str(), nullptr, 10))
                                  : 0;
        while (rest.size() < length) {
            const long n = c.read(buffer, sizeof buffer);
            if (n <= 0) return false;
            rest.append(buffer, static_cast<size_t>(n));
        }
        // Bytes past the announced length are dropped, since the connection carries only this one
        // request.
        exchange.body = rest.substr(0, length);
        return true;
    }

    // With hangUp nothing is written, and serve then just closes the socket.
    void answer(Connection& c, const HttpReply& reply) {
        if (reply.hangUp) return;
        if (reply.headDelayMs > 0 && !pause(reply.headDelayMs)) return;
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        // contentLength can announce more than is sent. For example, a 10-byte body with
        // contentLength 20 leaves the client expecting 10 more bytes until the close.
        const int64_t length = reply.contentLength >= 0 ? reply.contentLength : static_cast<int64_t>(reply.body.size());
        head += "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
        if (!c.write(head.data(), head.size())) return;
        // A pieceBytes of 0 means the whole body in one write, and max with 1 keeps the step
        // nonzero. For example, a 10-byte body with pieceBytes 4 is written as 4, 4 and 2 bytes,
        // each after pieceDelayMs.
        const size_t piece = reply.pieceBytes == 0 ? std::max<size_t>(reply.body.size(), 1) : reply.pieceBytes;
        for (size_t at = 0; at < reply.body.size(); at += piece) {
            if (reply.pieceDelayMs > 0 && !pause(reply.pieceDelayMs)) return;
            if (!c.write(reply.body.data() + at, std::min(piece, reply.body.size() - at))) return;
        }
    }

    void serve(int fd) {
        // The receive timeout stops a silent client from holding this thread and the destructor's
        // join indefinitely.
        timeval timeout{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        Connection c;
        c.fd = fd;
        bool ready = true;
        if (tls != nullptr) {
            const int delay = handshakeDelayMs.load();
            // The handshake delay comes before SSL_accept. If stopping interrupts it, the SSL
            // object is still made, so the shutdown and free below handle it either way.
            if (delay > 0 && !pause(delay)) ready = false;
            c.ssl = SSL_new(tls);
            SSL_set_fd(c.ssl, fd);
            ready = ready && SSL_accept(c.ssl) == 1;  // fails when the client refuses the certificate
        }
        HttpExchange exchange;
        if (ready && readRequest(c, exchange)) {
            // The handler runs outside the lock. The exchange is recorded before the reply is
            // written, so a test may see it while the answer is still being sent.
            HttpReply reply = handler(exchange);
            {
                std::lock_guard<std::mutex> lock(mutex);
                exchanges.push_back(exchange);
            }
            answer(c, reply);
        }
        if (c.ssl != nullptr) {
            SSL_shutdown(c.ssl);
            SSL_free(c.ssl);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The fd is removed from the list before close, so the destructor never shuts down a
            // descriptor number the system has already reused.
            openSockets.erase(std::remove(openSockets.begin(), openSockets.end(), fd), openSockets.end());
        }
        ::close(fd);
    }

    void acceptLoop() {
        while (!isStopping()) {
            pollfd waiting{listener, POLLIN, 0};
            // The 50 ms poll timeout means a stop is noticed within about 50 ms even when no
            // client connects.
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections;
            std::lock_guard<std::mutex> lock(mutex);
            // Rechecked under the lock: once the destructor has set stopping and shut the listed
            // sockets, no new socket or thread may be added unseen.
            if (stopping) {
                ::close(fd);
                break;
            }
            openSockets.push_back(fd);
            threads.emplace_back([this, fd] { serve(fd); });
        }
    }
};

// Ignoring SIGPIPE applies to the whole process, not just this server.
LocalHttpServer::LocalHttpServer(Transport transport, Handler handler) : impl_(std::make_unique<Impl>()) {
    // A client that gives up mid-answer must not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    impl_->transport = transport;
    impl_->handler = std::move(handler);
    if (transport == Transport::Tls) {
        Credentials& made = credentials();
        impl_->tls = SSL_CTX_new(TLS_server_method());
        if (impl_->tls == nullptr || SSL_CTX_use_certificate(impl_->tls, made.certificate) != 1 ||
            SSL_CTX_use_PrivateKey(impl_->tls, made.key) != 1) {
            throw std::runtime_error("could not set up the test TLS server");
        }
    }
    impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system pick a free port, read back below with getsockname.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (impl_->listener < 0 || ::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl_->listener, 16) != 0 ||
        ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("could not start the test HTTP server");
    }
    impl_->port = ntohs(address.sin_port);
    // The raw Impl pointer stays valid because the destructor joins this thread before impl_ is
    // released.
    impl_->acceptor = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

// The order matters. The acceptor is joined before the connection threads, so the threads vector
// no longer grows while it is iterated.
LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        // Wakes connections blocked reading a request that will never come.
        for (int fd : impl_->openSockets) ::shutdown(fd, SHUT_RDWR);
    }
    impl_->wake.notify_all();
    impl_->acceptor.join();
    for (std::thread& t : impl_->threads) t.join();
    ::close(impl_->listener);
    if (impl_->tls != nullptr) SSL_CTX_free(impl_->tls);
}

uint16_t LocalHttpServer::port() const { return impl_->port; }

std::string LocalHttpServer::baseUrl() const {
    return std::string(impl_->transport == Transport::Tls ? "https" : "http") + "://127.0.0.1:" +
           std::to_string(impl_->port);
}

std::vector<HttpExchange> LocalHttpServer::exchanges() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->exchanges;
}

int LocalHttpServer::connections() const { return impl_->connections.load(); }

void LocalHttpServer::setHandshakeDelayMs(int ms) { impl_->handshakeDelayMs.store(ms); }

// This creates the certificate on first use even when only plain servers exist.
std::string LocalHttpServer::certificateFile() { return credentials().file; }

}  // namespace testing_support
