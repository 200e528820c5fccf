/*
 * Relays bytes between TCP clients and the target socket, with one thread that accepts and one
 * more for each client, which opens its own connection to the target. A test arms a cut through
 * atomics, and the first connection thread that meets the conditions uses it up and counts it. The
 * stop pipe ends them all: each thread polls its read end, and the destructor writes to it before
 * joining.
 */
#pragma once
// A TCP proxy on loopback in front of a Unix socket (a private CUPS
// scheduler's). Told to, it forwards one print request whole and then
// drops the connection before the scheduler's answer reaches the client:
// the job is queued, and the client cannot know.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nt::test {

class CuttingProxy {
public:
    explicit CuttingProxy(std::string target) : target_(std::move(target)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Port 0 in the zeroed address lets the kernel pick a free one, which getsockname reads
        // back. If a step fails, port() stays 0 and no thread starts.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(stop_) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }
    ~CuttingProxy() {
        // One byte is enough for all threads: none reads it, so the pipe stays readable.
        if (stop_[1] >= 0) (void)!::write(stop_[1], "x", 1);
        // The acceptor goes first, so that connections_ can no longer grow while its threads are
        // joined.
        if (acceptor_.joinable()) acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& thread : connections_) thread.join();
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    int port() const { return port_; }
    // The next answer to a request posted to a printer is not passed on.
    // Cuts the answer of the print request after `skip` more have passed:
    // with skip 1, a Send-Document's after its Create-Job's.
    void cut_next_print_answer(int skip = 0) {
        // Set before the flag, so a connection thread that sees the cut armed also sees its skip
        // count.
        skip_ = skip;
        cut_armed_ = true;
    }
    int cuts() const { return cuts_; }

private:
    void accept_loop() {
        for (;;) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, client] { forward(client); });
        }
    }

    int connect_target() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, target_.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // A send may take only part of the data, so it repeats until nothing is left. MSG_NOSIGNAL
    // turns a closed peer into a false return instead of a SIGPIPE that would end the test
    // process.
    static bool send_all(int fd, const char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    void forward(int client) {
        const int server = connect_target();
        std::string request_start;
        bool print_request = false;
        bool passed = false;
        char buffer[65536];
        // Without a target connection the loop is skipped and the client is closed at once.
        while (server >= 0) {
            pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0 || (fds[2].revents & POLLIN)) break;
            // A hang-up or error is read too: recv then returns 0 or less and ends the loop, which
            // would otherwise spin on poll.
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                // The request line may come in pieces, so the prefix is tested again until 32
                // bytes are gathered.
                if (request_start.size() < 32) {
                    request_start.append(buffer, static_cast<size_t>(std::min<ssize_t>(n, 32)));
                    print_request = request_start.rfind("POST /printers/", 0) == 0;
                }
                if (!send_all(server, buffer, static_cast<size_t>(n))) break;
            }
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                std::string_view answer(buffer, static_cast<size_t>(n));
                // "Go on sending" is no answer yet.
                constexpr std::string_view go_on = "HTTP/1.1 100 Continue\r\n\r\n";
                // The client may wait for this before it sends the body, so it is passed on even
                // when a cut is armed. Arriving alone, it leaves the answer empty, which uses up
                // neither skip nor cut.
                if (answer.starts_with(go_on)) {
                    if (!send_all(client, go_on.data(), go_on.size())) break;
                    answer.remove_prefix(go_on.size());
                }
                // passed keeps an answer that comes in several reads from being counted twice.
                // With skip 1, the first print connection lowers skip_ to 0 and goes through; the
                // next one is cut.
                if (!answer.empty() && print_request && !passed && cut_armed_) {
                    if (skip_ > 0) {
                        --skip_;
                        passed = true;  // this request's answer goes through whole
                    } else {
                        cut_armed_ = false;
                        ++cuts_;
                        break;  // the scheduler has read the whole request and answered
                    }
                }
                if (!send_all(client, answer.data(), answer.size())) break;
            }
        }
        if (server >= 0) ::close(server);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }

    std::string target_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> cut_armed_{false};
    std::atomic<int> skip_{0};
    std::atomic<int> cuts_{0};
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace nt::test
