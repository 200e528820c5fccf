#pragma once
// Plain sockets on 127.0.0.1 for tests that play the server byte by byte.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "loopback_socket.h"  // the platform's, from tests/link/posix or tests/link/windows

namespace nt::test {

// A loopback port where nobody listens (the system picked it, then it was let go).
inline int free_port() {
    const sock::Socket fd = sock::tcp();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    sock::close(fd);
    return ntohs(addr.sin_port);
}

// A listening socket on a free loopback port; accepts one client at a time.
class RawServer {
public:
    RawServer() {
        listener_ = sock::tcp();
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
        if (client_ != sock::kNone) sock::close(client_);
        sock::close(listener_);
    }
    int port() const { return port_; }

    bool accept(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        if (!sock::readable(listener_, static_cast<int>(timeout.count()))) return false;
        if (client_ != sock::kNone) sock::close(client_);
        client_ = sock::accept(listener_);
        return client_ != sock::kNone;
    }

    // Bytes up to and including the first "\r\n\r\n"; "" on timeout.
    std::string read_head(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::string head;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (head.find("\r\n\r\n") == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !sock::readable(client_, static_cast<int>(left.count()))) return "";
            char c;
            if (sock::read(client_, &c, 1) != 1) return "";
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
            if (left.count() <= 0 || !sock::readable(client_, static_cast<int>(left.count()))) return false;
            const long n = sock::read(client_, data + got, size - got);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    // The payload of the client's next TLS record, after checking it is a
    // handshake record (the hello); none on timeout, hang-up or another type.
    std::optional<std::string> read_tls_handshake_record() {
        unsigned char header[5];
        if (!read_exactly(reinterpret_cast<char*>(header), sizeof header) || header[0] != 0x16) return std::nullopt;
        std::string record((header[3] << 8) | header[4], '\0');
        if (!read_exactly(record.data(), record.size())) return std::nullopt;
        return record;
    }

    // Closes the connection to the client.
    void hang_up() {
        if (client_ != sock::kNone) sock::close(client_);
        client_ = sock::kNone;
    }

    void write(const std::string& bytes) {
        if (sock::send(client_, bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
            throw std::runtime_error("write to the client failed");
    }

    // True when the client has closed its end (EOF) within timeout.
    bool client_hung_up(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !sock::readable(client_, static_cast<int>(left.count()))) return false;
            char chunk[256];
            if (sock::read(client_, chunk, sizeof chunk) <= 0) return true;
        }
    }

private:
    sock::Socket listener_ = sock::kNone;
    sock::Socket client_ = sock::kNone;
    int port_ = 0;
};

}  // namespace nt::test
