// The website's account service over a Unix domain socket: one HTTP/1.0 exchange per call, every
// phase under its own deadline, the answer capped in size. A call that cannot finish in time is a
// failed call, so a hung service costs the account worker a few seconds and never the game.
#include "server/account_store.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "session/text.h"

namespace vxm {

namespace {

using Clock = std::chrono::steady_clock;

// At most this many bytes of a rejected id are echoed into the error text, and only after
// sanitising.
constexpr size_t kShownIdBytes = 24;

// Filled by parseReply only when the whole answer parses.
struct HttpReply {
    int status = 0;
    std::string body;
};

// Closes the descriptor it holds.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Not copyable, so one holder closes each descriptor exactly once.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

std::string systemError(int code) { return std::strerror(code); }

// The status code and body of an HTTP/1.x answer; false when it is not one. A Content-Length, when
// given, must be met (longer bodies are cut to it).
bool parseReply(const std::string& raw, HttpReply& reply) {
    // Needs "HTTP/1.x", a space and three status digits at offsets 9 to 11: "HTTP/1.0 404 Not
    // Found" gives status 404. A raw shorter than seven bytes already fails the compare, so the
    // index checks after it stay in range.
    if (raw.compare(0, 7, "HTTP/1.") != 0 || raw.size() < 12 || raw[8] != ' ') return false;
    int status = 0;
    for (size_t i = 9; i < 12; ++i) {
        if (raw[i] < '0' || raw[i] > '9') return false;
        status = status * 10 + (raw[i] - '0');
    }
    // The code must end at a space or a line end, so a four-digit "2000" is refused rather than
    // read as 200.
    if (raw.size() > 12 && raw[12] != ' ' && raw[12] != '\r' && raw[12] != '\n') return false;
    // The CRLF blank line is looked for first; bare LF endings are also taken, with the body
    // starting two bytes later instead of four.
    size_t headerEnd = raw.find("\r\n\r\n");
    size_t bodyStart = headerEnd == std::string::npos ? std::string::npos : headerEnd + 4;
    if (headerEnd == std::string::npos) {
        headerEnd = raw.find("\n\n");
        if (headerEnd == std::string::npos) return false;
        bodyStart = headerEnd + 2;
    }
    std::string body = raw.substr(bodyStart);
    // Header names are case-insensitive; only Content-Length matters here.
    size_t lineStart = raw.find('\n') + 1;
    while (lineStart < headerEnd) {
        size_t lineEnd = raw.find('\n', lineStart);
        // A last header line with no newline of its own is cut at the header end.
        if (lineEnd == std::string::npos || lineEnd > headerEnd) lineEnd = headerEnd;
        std::string line = raw.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lineStart = lineEnd + 1;
        constexpr const char* kLength = "content-length:";
        if (line.size() < std::strlen(kLength)) continue;
        bool match = true;
        for (size_t i = 0; i < std::strlen(kLength); ++i) {
            // ASCII lowercasing by adding 32, so "Content-Length:" and "CONTENT-LENGTH:" both
            // match.
            const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] + 32) : line[i];
            if (c != kLength[i]) match = false;
        }
        if (!match) continue;
        size_t i = std::strlen(kLength);
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A Content-Length header with no value makes the whole answer invalid.
        if (i == line.size()) return false;
        size_t length = 0;
        for (; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i) {
            // Digits stop at whitespace and any other character fails; a value already past 2^32
            // fails before the next digit is added, which keeps the sum bounded.
            if (line[i] < '0' || line[i] > '9' || length > (size_t{1} << 32)) return false;
            length = length * 10 + static_cast<size_t>(line[i] - '0');
        }
        // With Content-Length: 10, a 6-byte body refuses the answer and a 14-byte body is cut to
        // 10. Without the header the whole remainder is the body.
        if (body.size() < length) return false;
        body.resize(length);
    }
    reply.status = status;
    reply.body = std::move(body);
    return true;
}

// Each load or save opens a fresh non-blocking socket, connects, writes one request, reads until
// the service closes, then parses. abandonCalls trips the eventfd that every wait also polls.
class WebsiteAccounts final : public AccountStore {
public:
    // If eventfd fails, wake_ holds -1 and waits poll only the socket; abandoned_ is still checked
    // before each call and on each pass of a wait.
    WebsiteAccounts(std::string path, AccountServiceLimits limits)
        : path_(std::move(path)), limits_(limits), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    AccountStatus load(const std::string& accountId, AccountProps& props, std::string& error) override {
        // The id is checked before it is spliced into the request path.
        if (!isAccountId(accountId)) return notAnAccount(accountId, error);
        const std::string request = "GET /api/server/accounts/" + accountId +
                                    "/props HTTP/1.0\r\nHost: " + kAccountServiceHost +
                                    "\r\nAccept: application/json\r\n\r\n";
        HttpReply reply;
        if (!exchange(request, reply, error)) return AccountStatus::Failed;
        // 404 means Gone for both verbs; any other answer that does not succeed fails with its
        // code in the error.
        if (reply.status == 404) return AccountStatus::Gone;
        if (reply.status != 200) return answered(reply.status, error);
        AccountProps read;
        // Read into a local so the caller's props stay untouched unless the document is complete,
        // as the store contract requires for results other than Done.
        if (!readAccountProps(reply.body, read)) {
            error = "the account service's props document is incomplete or invalid";
            return AccountStatus::Failed;
        }
        props = read;
        return AccountStatus::Done;
    }

    AccountStatus save(const std::string& accountId, const AccountProps& props, std::string& error) override {
        if (!isAccountId(accountId)) return notAnAccount(accountId, error);
        const std::string body = writeAccountProps(props);
        const std::string request = "PUT /api/server/accounts/" + accountId + "/props HTTP/1.0\r\nHost: " +
                                    kAccountServiceHost +
                                    "\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        HttpReply reply;
        if (!exchange(request, reply, error)) return AccountStatus::Failed;
        if (reply.status == 404) return AccountStatus::Gone;
        // A save accepts any 2xx, while a load needs exactly 200 and a valid body.
        if (reply.status < 200 || reply.status > 299) return answered(reply.status, error);
        return AccountStatus::Done;
    }

    void abandonCalls() override {
        // The counter stays non-zero, so every wait of this call and of later ones ends at once.
        const uint64_t one = 1;
        if (wake_.fd >= 0) (void)!::write(wake_.fd, &one, sizeof one);
        // Waits woken by the eventfd loop back and then see this flag.
        abandoned_ = true;
    }

private:
    static AccountStatus notAnAccount(const std::string& id, std::string& error) {
        error = "not an account id: " + sanitizeText(id.substr(0, kShownIdBytes));
        return AccountStatus::Failed;
    }
    static AccountStatus answered(int status, std::string& error) {
        error = "the account service answered HTTP " + std::to_string(status);
        return AccountStatus::Failed;
    }

    // Waits until the socket is ready for `events` or the deadline passes. False (with the error
    // set) on a time-out, a poll failure or an abandoned store.
    bool waitReady(int fd, short events, Clock::time_point deadline, const char* phase, std::string& error) const {
        // Each pass recomputes the time left, so EINTR and wake-ups never stretch the deadline.
        for (;;) {
            if (abandoned_) {
                error = "the server stopped while the account service was being asked";
                return false;
            }
            // Truncated to whole milliseconds: less than 1 ms left counts as timed out.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                error = std::string("the account service did not ") + phase + " in time";
                return false;
            }
            pollfd fds[2] = {{fd, events, 0}, {wake_.fd, POLLIN, 0}};
            const int n = ::poll(fds, wake_.fd >= 0 ? 2 : 1, static_cast<int>(left));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = "cannot wait for the account service: " + systemError(errno);
                return false;
            }
            if (n > 0 && wake_.fd >= 0 && (fds[1].revents & POLLIN) != 0) continue;  // reported as abandoned above
            // Any revents counts as ready, POLLERR and POLLHUP included; the SO_ERROR check, send
            // or recv that follows then reports the failure.
            if (n > 0 && fds[0].revents != 0) return true;
        }
    }

    bool connectSocket(const Descriptor& socket, std::string& error) const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // makeWebsiteAccounts keeps the path at most sun_path minus one bytes, and the zeroed
        // address supplies the terminating zero.
        std::memcpy(address.sun_path, path_.data(), path_.size());
        const auto deadline = Clock::now() + std::chrono::milliseconds(limits_.connectMs);
        for (;;) {
            if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
            const int code = errno;
            if (code == EINTR) continue;
            // The non-blocking connect is under way: writability means it finished, and SO_ERROR
            // tells whether it succeeded.
            if (code == EINPROGRESS) {
                if (!waitReady(socket.fd, POLLOUT, deadline, "take the connection", error)) return false;
                int result = 0;
                socklen_t size = sizeof result;
                if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &result, &size) != 0) result = errno;
                if (result == 0) return true;
                error = "cannot reach the account service at " + path_ + ": " + systemError(result);
                return false;
            }
            if (code == EAGAIN && Clock::now() < deadline && !abandoned_) {
                // A full listen backlog: the service is busy, not gone. Ask again shortly.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            // EAGAIN here means the deadline passed or the store was abandoned during the retries.
            error = code == EAGAIN ? "the account service did not take the connection in time"
                                   : "cannot reach the account service at " + path_ + ": " + systemError(code);
            return false;
        }
    }

    // The phases run in the order connect, send, receive, each with a deadline taken when it
    // starts. One call can therefore last about connectMs + writeMs + readMs, roughly 9 s with the
    // defaults.
    bool exchange(const std::string& request, HttpReply& reply, std::string& error) const {
        // Checked before opening a socket, so calls after abandonCalls fail without touching the
        // service.
        if (abandoned_) {
            error = "the server stopped while the account service was being asked";
            return false;
        }
        // The Descriptor closes the socket on every return path.
        Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket.fd < 0) {
            error = "cannot open a socket for the account service: " + systemError(errno);
            return false;
        }
        if (!connectSocket(socket, error)) return false;

        const auto writeDeadline = Clock::now() + std::chrono::milliseconds(limits_.writeMs);
        size_t sent = 0;
        while (sent < request.size()) {
            // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE in the
            // server.
            const ssize_t n = ::send(socket.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!waitReady(socket.fd, POLLOUT, writeDeadline, "take the request", error)) return false;
                continue;
            }
            error = "cannot send to the account service: " + systemError(errno);
            return false;
        }

        // HTTP/1.0: the answer ends where the service closes the connection.
        const auto readDeadline = Clock::now() + std::chrono::milliseconds(limits_.readMs);
        std::string raw;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                // The cap is checked before appending, so raw never exceeds maxReplyBytes. With
                // the default 65536, an answer that reaches 65537 bytes fails even if its body was
                // complete.
                if (raw.size() + static_cast<size_t>(n) > limits_.maxReplyBytes) {
                    error = "the account service's answer is longer than " + std::to_string(limits_.maxReplyBytes) +
                            " bytes";
                    return false;
                }
                raw.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n == 0) break;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!waitReady(socket.fd, POLLIN, readDeadline, "answer", error)) return false;
                continue;
            }
            error = "cannot read the account service's answer: " + systemError(errno);
            return false;
        }
        if (!parseReply(raw, reply)) {
            // The empty and malformed cases differ only in the error text.
            error = raw.empty() ? "the account service closed the connection without an answer"
                                : "the account service's answer is not HTTP";
            return false;
        }
        return true;
    }

    std::string path_;
    AccountServiceLimits limits_;
    Descriptor wake_;
    // Atomic because abandonCalls writes it from another thread while the worker reads it.
    std::atomic<bool> abandoned_{false};
};

}  // namespace

// Minus one leaves room for the terminating zero inside sun_path.
size_t maxAccountSocketPath() { return sizeof(sockaddr_un::sun_path) - 1; }

std::unique_ptr<AccountStore> makeWebsiteAccounts(const std::string& socketPath, AccountServiceLimits limits) {
    // No store when the path is empty or would not fit; the caller gets nullptr.
    if (socketPath.empty() || socketPath.size() > maxAccountSocketPath()) return nullptr;
    return std::make_unique<WebsiteAccounts>(socketPath, limits);
}

}  // namespace vxm
