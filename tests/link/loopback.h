#pragma once
// Plain sockets on 127.0.0.1 for tests that play the server byte by byte.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace nt::test {

// A loopback port where nobody listens (the system picked it, then it was let go).
inline int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A listening socket on a free loopback port; accepts one client at a time.
class RawServer {
public:
    RawServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), size) != 0 || ::listen(listener_, 4) != 0)
            throw std::runtime_error("cannot listen on loopback");
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size);
        port_ = ntohs(addr.sin_port);
    }
    ~RawServer() {
        if (client_ >= 0) ::close(client_);
        ::close(listener_);
    }
    int port() const { return port_; }

    bool accept(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
        if (client_ >= 0) ::close(client_);
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }

    // Bytes up to and including the first "\r\n\r\n"; "" on timeout.
    std::string read_head(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::string head;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (head.find("\r\n\r\n") == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{client_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
            char c;
            if (::read(client_, &c, 1) != 1) return "";
            head.push_back(c);
        }
        return head;
    }

    // Exactly size bytes from the client; false on timeout or hang-up.
    bool read_exactly(char* data, size_t size, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (size_t got = 0; got < size;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{client_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            const ssize_t n = ::read(client_, data + got, size - got);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    // Closes the connection to the client.
    void hang_up() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

    void write(const std::string& bytes) {
        if (::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write to the client failed");
    }

    // True when the client has closed its end (EOF) within timeout.
    bool client_hung_up(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{client_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char chunk[256];
            if (::read(client_, chunk, sizeof chunk) <= 0) return true;
        }
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

}  // namespace nt::test
