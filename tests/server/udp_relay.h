#pragma once
// A lossy UDP relay between test clients and the server, standing in for a poor network where the
// kernel offers no netem: every datagram, either way, is dropped with a fixed chance or else
// delivered a fixed delay later. Each client address gets its own upstream socket, so the server
// sees one sender per client; upstream sockets spread over 127.0.1.x, eight to an address, to stay
// under the server's limit of peers per address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <thread>
#include <vector>

namespace server_test {

class LossyRelay {
public:
    LossyRelay(uint16_t serverPort, double dropChance, std::chrono::milliseconds delay, uint32_t seed)
        : drop_(dropChance), delay_(delay), random_(seed) {
        server_.sin_family = AF_INET;
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server_.sin_port = htons(serverPort);
        front_ = openSocket(htonl(INADDR_LOOPBACK));
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        ::getsockname(front_, reinterpret_cast<sockaddr*>(&bound), &size);
        port_ = ntohs(bound.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    // The thread checks stop_ once per loop, after a poll of at most 5 ms, so the join returns
    // soon; sockets close only after the join so the thread never polls a closed descriptor.
    // Datagrams still queued are never sent.
    ~LossyRelay() {
        stop_ = true;
        thread_.join();
        ::close(front_);
        for (const Route& r : routes_) ::close(r.upstream);
    }

    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    // Where the clients send to.
    uint16_t port() const { return port_; }
    // Counts of datagrams sent and dropped, in both directions together; atomic so the test may
    // read them while the relay runs.
    uint64_t forwarded() const { return forwarded_; }
    uint64_t dropped() const { return dropped_; }

private:
    // One client address and the upstream socket that carries its traffic to and from the server.
    struct Route {
        sockaddr_in client;
        int upstream;
    };
    // A copy of one kept datagram with its send time, the socket to send from and the address to
    // send to.
    struct Pending {
        std::chrono::steady_clock::time_point due;
        int fd;
        sockaddr_in to;
        std::vector<uint8_t> bytes;
    };

    // Binds the given address with port 0 and sets 4 MiB (4 << 20) receive and send buffers.
    static int openSocket(uint32_t hostNetworkOrder) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int buffer = 4 << 20;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = hostNetworkOrder;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return fd;
    }

    // Linear search by address and port; an unknown client gets a new route.
    Route& routeFor(const sockaddr_in& client) {
        for (Route& r : routes_) {
            if (r.client.sin_addr.s_addr == client.sin_addr.s_addr && r.client.sin_port == client.sin_port) return r;
        }
        const uint32_t index = static_cast<uint32_t>(routes_.size());
        const uint32_t host = (127u << 24) | (1u << 8) | (1u + index / 8u);
        routes_.push_back(Route{client, openSocket(htonl(host))});
        // Appended in the same order as routes_, which keeps fds_[i] matching routes_[i - 1].
        fds_.push_back(pollfd{routes_.back().upstream, POLLIN, 0});
        return routes_.back();
    }

    // One random draw per datagram; a kept one is copied, since the receive buffer is reused at
    // once.
    void relay(int toFd, const sockaddr_in& to, const uint8_t* data, size_t size) {
        if (std::bernoulli_distribution(drop_)(random_)) {
            ++dropped_;
            return;
        }
        queue_.push_back(Pending{std::chrono::steady_clock::now() + delay_, toFd, to,
                                 std::vector<uint8_t>(data, data + size)});
    }

    void run() {
        // The front socket goes in first, at index 0, before any route exists.
        fds_.push_back(pollfd{front_, POLLIN, 0});
        std::vector<uint8_t> buffer(65536);
        while (!stop_) {
            // Poll waits at most 5 ms so stop_ is seen soon; with a queue it waits only until the
            // front datagram is due, clamped to 0 to 5 ms. The delay is fixed, so the queue is in
            // order of due time and the front is the earliest.
            int timeout = 5;
            if (!queue_.empty()) {
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(queue_.front().due -
                                                                                        std::chrono::steady_clock::now());
                timeout = static_cast<int>(std::clamp<int64_t>(wait.count(), 0, 5));
            }
            ::poll(fds_.data(), fds_.size(), timeout);
            for (size_t i = 0; i < fds_.size(); ++i) {
                if ((fds_[i].revents & POLLIN) == 0) continue;
                // Drains every datagram waiting on the socket, without blocking, until recvfrom
                // fails.
                for (;;) {
                    sockaddr_in from{};
                    socklen_t size = sizeof from;
                    const ssize_t n = ::recvfrom(fds_[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                                 reinterpret_cast<sockaddr*>(&from), &size);
                    if (n < 0) break;
                    if (fds_[i].fd == front_) {
                        // Traffic from a client goes up through that client's own socket, creating
                        // it on the first datagram.
                        const Route& r = routeFor(from);
                        relay(r.upstream, server_, buffer.data(), static_cast<size_t>(n));
                    } else {
                        // fds_[i] is upstream socket i - 1: the front socket is first.
                        relay(front_, routes_[i - 1].client, buffer.data(), static_cast<size_t>(n));
                    }
                }
            }
            const auto now = std::chrono::steady_clock::now();
            // Sends every datagram that has fallen due, in order.
            while (!queue_.empty() && queue_.front().due <= now) {
                const Pending& p = queue_.front();
                ::sendto(p.fd, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&p.to), sizeof p.to);
                ++forwarded_;
                queue_.pop_front();
            }
        }
    }

    double drop_;
    std::chrono::milliseconds delay_;
    std::mt19937 random_;
    sockaddr_in server_{};
    int front_ = -1;
    uint16_t port_ = 0;
    std::vector<Route> routes_;
    std::vector<pollfd> fds_;  // the front socket, then each route's upstream socket in order
    std::deque<Pending> queue_;
    // Set by the destructor on the test's thread and read by the relay thread.
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> forwarded_{0};
    std::atomic<uint64_t> dropped_{0};
    std::thread thread_;
};

}  // namespace server_test
