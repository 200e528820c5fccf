#pragma once
// A scheduler stand-in on a Unix socket: each connection gets the next
// canned answer (or silence), and each request is kept whole, so a test
// sees the bytes the spooler sends and how it takes what comes back.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/devices/temp_dir.h"

namespace nt::test {

class FakeScheduler {
public:
    // std::nullopt: read the request and answer nothing (a hung scheduler).
    explicit FakeScheduler(std::vector<std::optional<std::string>> answers) : answers_(std::move(answers)) {
        path_ = dir_ / "cups.sock";
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0) {
            throw std::runtime_error("cannot listen on " + path_);
        }
        server_ = std::thread([this] { serve(); });
    }
    ~FakeScheduler() {
        shutdown(listener_, SHUT_RDWR);
        server_.join();
        close(listener_);
    }
    FakeScheduler(const FakeScheduler&) = delete;
    FakeScheduler& operator=(const FakeScheduler&) = delete;

    const std::string& socket_path() const { return path_; }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        for (const auto& answer : answers_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0 || (p.revents & POLLIN) == 0) return;
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) return;
            std::string request = read_request(connection);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(std::move(request));
            }
            if (answer) {
                (void)!write(connection, answer->data(), answer->size());
            } else {
                // Hold the connection open past the spooler's timeout.
                pollfd q{listener_, POLLIN, 0};
                poll(&q, 1, 3000);
            }
            close(connection);
        }
    }
    // The head and as many body bytes as its Content-Length says, within bounded waits.
    static std::string read_request(int connection) {
        std::string bytes;
        size_t wanted = std::string::npos;
        while (bytes.size() < wanted) {
            pollfd p{connection, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) break;
            char chunk[4096];
            const ssize_t n = read(connection, chunk, sizeof chunk);
            if (n <= 0) break;
            bytes.append(chunk, static_cast<size_t>(n));
            const size_t head_end = bytes.find("\r\n\r\n");
            const size_t length_at = bytes.find("Content-Length: ");
            if (head_end != std::string::npos && length_at != std::string::npos && length_at < head_end) {
                wanted = head_end + 4 + std::stoul(bytes.substr(length_at + 16));
            }
        }
        return bytes;
    }

    TempDir dir_{"nt-fake-cups"};
    std::string path_;
    int listener_ = -1;
    std::vector<std::optional<std::string>> answers_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread server_;
};

}  // namespace nt::test
