#pragma once
// The website's account service as the tests play it: an HTTP/1.0 server on a Unix domain socket
// in a fresh temporary folder, on a thread of its own, one connection at a time. It keeps every
// request it read, byte for byte, and answers each with what the test's handler says: an HTTP
// answer, raw bytes, or nothing at all (it then holds the connection until the caller gives up).
// By default it is a small account book: GET answers the stored document or 404, PUT stores the
// body.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server_test {

struct ServiceRequest {
    std::string raw;     // every byte read
    std::string method;  // "GET", "PUT"
    std::string path;
    std::string body;
    std::string account;  // the id in /api/server/accounts/ID/props, else empty
};

struct ServiceAnswer {
    enum Kind { Bytes, Hang };
    Kind kind = Bytes;
    std::string bytes;
};

inline ServiceAnswer httpAnswer(int status, const std::string& body = "") {
    return {ServiceAnswer::Bytes, "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n"
                                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body};
}
inline ServiceAnswer rawAnswer(const std::string& bytes) { return {ServiceAnswer::Bytes, bytes}; }
inline ServiceAnswer hang() { return {ServiceAnswer::Hang, ""}; }

class AccountService {
public:
    using Handler = std::function<ServiceAnswer(const ServiceRequest&)>;

    AccountService() {
        char pattern[] = "/tmp/vexmor-accounts-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
        path = dir_ + "/service.sock";
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        if (::pipe(stopPipe_) != 0) stopPipe_[0] = stopPipe_[1] = -1;
        thread_ = std::thread([this] { run(); });
    }

    ~AccountService() {
        stop_ = true;
        if (stopPipe_[1] >= 0) (void)!::write(stopPipe_[1], "x", 1);
        thread_.join();
        ::close(listener_);
        if (stopPipe_[0] >= 0) ::close(stopPipe_[0]);
        if (stopPipe_[1] >= 0) ::close(stopPipe_[1]);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    // Replaces the account book with another behaviour; an empty handler brings the book back.
    void setHandler(Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(h);
    }
    void store(const std::string& account, const std::string& document) {
        std::lock_guard<std::mutex> lock(mutex_);
        book_[account] = document;
    }
    std::string stored(const std::string& account) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = book_.find(account);
        return it == book_.end() ? "" : it->second;
    }
    std::vector<ServiceRequest> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    size_t count(const std::string& method) const {
        size_t n = 0;
        for (const ServiceRequest& r : requests()) n += r.method == method ? 1 : 0;
        return n;
    }
    // Waits (bounded) until the predicate over the requests holds.
    bool waitFor(const std::function<bool(const std::vector<ServiceRequest>&)>& done, double seconds = 10.0) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(requests())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done(requests());
    }

    std::string path;

private:
    // Reads one request: headers, then Content-Length bytes of body. False when the caller went
    // away first.
    bool readRequest(int fd, ServiceRequest& r) {
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        for (;;) {
            if (headerEnd != std::string::npos && r.raw.size() >= headerEnd + 4 + length) break;
            pollfd p[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(p, 2, 10000) <= 0 || (p[1].revents & POLLIN) != 0) return false;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            r.raw.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = r.raw.find("\r\n\r\n")) != std::string::npos) {
                const size_t at = r.raw.find("Content-Length: ");
                if (at != std::string::npos && at < headerEnd) length = std::strtoul(r.raw.c_str() + at + 16, nullptr, 10);
            }
        }
        r.method = r.raw.substr(0, r.raw.find(' '));
        const size_t pathStart = r.method.size() + 1;
        r.path = r.raw.substr(pathStart, r.raw.find(' ', pathStart) - pathStart);
        r.body = r.raw.substr(headerEnd + 4);
        const std::string prefix = "/api/server/accounts/";
        if (r.path.compare(0, prefix.size(), prefix) == 0) {
            r.account = r.path.substr(prefix.size(), r.path.find('/', prefix.size()) - prefix.size());
        }
        return true;
    }

    // The account book's answer; called with mutex_ held.
    ServiceAnswer book(const ServiceRequest& r) {
        if (r.method == "GET") {
            const auto it = book_.find(r.account);
            return it == book_.end() ? httpAnswer(404, R"({"error":"no_account"})") : httpAnswer(200, it->second);
        }
        if (r.method == "PUT") {
            book_[r.account] = r.body;
            return httpAnswer(200, "{}");
        }
        return httpAnswer(405);
    }

    void run() {
        while (!stop_) {
            pollfd p[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(p, 2, 1000) <= 0 || (p[1].revents & POLLIN) != 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ServiceRequest r;
            if (readRequest(fd, r)) {
                Handler handler;
                ServiceAnswer answer;
                {
                    // The book answers under the lock that records the request: a test that has
                    // seen a PUT arrive reads what it stored.
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(r);
                    handler = handler_;
                    if (!handler) answer = book(r);
                }
                if (handler) answer = handler(r);
                if (answer.kind == ServiceAnswer::Hang) {
                    // Held open until the caller gives up and closes its end, or the test ends.
                    char byte;
                    pollfd q[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
                    while (::poll(q, 2, 10000) > 0 && (q[1].revents & POLLIN) == 0 && ::recv(fd, &byte, 1, 0) > 0) {
                    }
                } else {
                    size_t sent = 0;
                    while (sent < answer.bytes.size()) {
                        const ssize_t n = ::send(fd, answer.bytes.data() + sent, answer.bytes.size() - sent, MSG_NOSIGNAL);
                        if (n <= 0) break;
                        sent += static_cast<size_t>(n);
                    }
                }
            }
            ::close(fd);
        }
    }

    std::string dir_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Handler handler_;
    std::map<std::string, std::string> book_;
    std::vector<ServiceRequest> requests_;
    std::thread thread_;
};

}  // namespace server_test
