#include "tunnel/link/ws_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "tunnel/link/ws_connection.h"
#include "tunnel/link/ws_handshake.h"

namespace nt {
namespace {

using Clock = std::chrono::steady_clock;

// Upper bound of the answer head; a real one is a few hundred bytes.
constexpr size_t kMaxAnswerHead = 16 * 1024;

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

std::runtime_error failure(const WsEndpoint& ep, const std::string& why) {
    return std::runtime_error("tunnel server " + ep.host + ":" + std::to_string(ep.port) + ": " + why);
}

// Waits in short slices so a cancel (the watchdog, program end) is seen
// while a silent peer keeps the attempt open.
void wait_ready(int fd, short events, Clock::time_point deadline, const std::atomic<bool>& cancel,
                const WsEndpoint& ep) {
    for (;;) {
        if (cancel) throw failure(ep, "attempt cancelled");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) throw failure(ep, "no answer in time");
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (n < 0 && errno != EINTR) throw failure(ep, std::strerror(errno));
        if (n > 0) return;
    }
}

int open_tcp(const WsEndpoint& ep, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(ep.host.c_str(), std::to_string(ep.port).c_str(), &hints, &found);
    if (rc != 0) throw failure(ep, gai_strerror(rc));
    std::string last_error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (s.get() < 0) {
            last_error = std::strerror(errno);
            continue;
        }
        try {
            if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0) {
                if (errno != EINPROGRESS) throw failure(ep, std::strerror(errno));
                wait_ready(s.get(), POLLOUT, deadline, cancel, ep);
                int error = 0;
                socklen_t size = sizeof error;
                ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &error, &size);
                if (error != 0) throw failure(ep, std::strerror(error));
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

void send_all(int fd, std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel,
              const WsEndpoint& ep) {
    while (!data.empty()) {
        wait_ready(fd, POLLOUT, deadline, cancel, ep);
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) throw failure(ep, std::string("sending the handshake failed: ") + std::strerror(errno));
        data.remove_prefix(static_cast<size_t>(n));
    }
}

// Reads until at least want bytes are in buffer; false when the peer closed.
bool read_more(int fd, std::string& buffer, size_t want, Clock::time_point deadline, const std::atomic<bool>& cancel,
               const WsEndpoint& ep) {
    char chunk[4096];
    while (buffer.size() < want) {
        wait_ready(fd, POLLIN, deadline, cancel, ep);
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) throw failure(ep, std::string("reading the handshake failed: ") + std::strerror(errno));
        if (n == 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

WsClient::WsClient(WsEndpoint endpoint, std::chrono::milliseconds timeout)
    : endpoint_(std::move(endpoint)), timeout_(timeout) {}

std::unique_ptr<Connection> WsClient::connect(const std::atomic<bool>& cancel) {
    const auto deadline = Clock::now() + timeout_;
    Socket s(open_tcp(endpoint_, deadline, cancel));
    const std::string key = make_ws_key();
    send_all(s.get(), build_handshake_request(endpoint_, key), deadline, cancel, endpoint_);

    std::string buffer;
    size_t head_end = std::string::npos;
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxAnswerHead) throw failure(endpoint_, "handshake answer too long");
        if (!read_more(s.get(), buffer, buffer.size() + 1, deadline, cancel, endpoint_))
            throw failure(endpoint_, "connection closed during the handshake");
    }
    const HandshakeVerdict verdict = judge_handshake_answer(std::string_view(buffer).substr(0, head_end), key);
    std::string rest = buffer.substr(head_end + 4);
    if (!verdict.accepted) {
        // Drop the refusal's body so the server sees it taken before we hang up.
        if (verdict.content_length && *verdict.content_length <= kMaxWsMessageSize) {
            try {
                read_more(s.get(), rest, *verdict.content_length, deadline, cancel, endpoint_);
            } catch (const std::runtime_error&) {
                // the refusal stands either way
            }
        }
        throw failure(endpoint_, "handshake refused: " + verdict.reason);
    }

    const int fd = s.get();
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A server that stops reading must not hold a sender forever.
    timeval send_timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_timeout, sizeof send_timeout);
    return std::make_unique<WsSocketConnection>(s.release(), std::move(rest));
}

}  // namespace nt
