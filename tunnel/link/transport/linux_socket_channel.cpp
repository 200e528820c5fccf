#include "tunnel/link/transport/socket_channel.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace nt {
namespace {

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

void wait_ready(NativeSocket fd, short events, SocketChannel::Clock::time_point deadline, const std::atomic<bool>& cancel,
                const WsEndpoint& ep) {
    for (;;) {
        if (cancel) throw link_failure(ep, "attempt cancelled");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketChannel::Clock::now())
                              .count();
        if (left <= 0) throw link_failure(ep, "no answer in time");
        pollfd p{static_cast<int>(fd), events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (n < 0 && errno != EINTR) throw link_failure(ep, std::strerror(errno));
        if (n > 0) return;
    }
}

NativeSocket open_tcp(const WsEndpoint& ep, SocketChannel::Clock::time_point deadline, const std::atomic<bool>& cancel) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(ep.host.c_str(), std::to_string(ep.port).c_str(), &hints, &found);
    if (rc != 0) throw link_failure(ep, gai_strerror(rc));
    std::string last_error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (s.get() < 0) {
            last_error = std::strerror(errno);
            continue;
        }
        try {
            if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0) {
                if (errno != EINPROGRESS) throw link_failure(ep, std::strerror(errno));
                wait_ready(s.get(), POLLOUT, deadline, cancel, ep);
                int error = 0;
                socklen_t size = sizeof error;
                ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &error, &size);
                if (error != 0) throw link_failure(ep, std::strerror(error));
            }
        } catch (const std::runtime_error& e) {
            last_error = e.what();
            if (cancel) break;
            continue;
        }
        ::freeaddrinfo(found);
        return s.release();
    }
    ::freeaddrinfo(found);
    throw std::runtime_error(last_error);
}

// shutdown() itself wakes a blocked recv() here.
struct TcpChannel::Waker {};

TcpChannel::TcpChannel(NativeSocket fd, WsEndpoint endpoint) : fd_(fd), endpoint_(std::move(endpoint)) {}

TcpChannel::~TcpChannel() { ::close(static_cast<int>(fd_)); }

void TcpChannel::send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    while (!data.empty()) {
        wait_ready(fd_, POLLOUT, deadline, cancel, endpoint_);
        const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) throw link_failure(endpoint_, std::string("sending the handshake failed: ") + std::strerror(errno));
        data.remove_prefix(static_cast<size_t>(n));
    }
}

bool TcpChannel::receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    char chunk[4096];
    for (;;) {
        wait_ready(fd_, POLLIN, deadline, cancel, endpoint_);
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) throw link_failure(endpoint_, std::string("reading the handshake failed: ") + std::strerror(errno));
        if (n == 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

void TcpChannel::open() {
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval send_timeout{kSendTimeout.count(), 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &send_timeout, sizeof send_timeout);
}

size_t TcpChannel::receive(char* data, size_t size) {
    for (;;) {
        const ssize_t got = ::recv(fd_, data, size, 0);
        if (got < 0 && errno == EINTR) continue;
        return got <= 0 ? 0 : static_cast<size_t>(got);
    }
}

void TcpChannel::send(std::string_view data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(std::string("sending to the tunnel server failed: ") +
                                     (n < 0 ? std::strerror(errno) : "nothing written"));
        sent += static_cast<size_t>(n);
    }
}

void TcpChannel::shutdown() { ::shutdown(fd_, SHUT_RDWR); }

}  // namespace nt
