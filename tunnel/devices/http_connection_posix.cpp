/*
 * Carries one HTTP request to the scheduler over a non-blocking socket. The constructor connects
 * through a Unix socket when the server has a socket path, otherwise to the addresses of its host
 * in turn until one accepts. send_all and read_some try the system call first and go to wait_for
 * when it would block, so the timeout counts per wait and a whole exchange may last longer. post
 * writes head and body, then lends read_some to read_http_answer as its source of bytes.
 */
#include "tunnel/devices/http_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

// Waits for a non-blocking connect; 0 on success, else the error.
int finish_connect(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLOUT, 0};
    int ready;
    // A signal can end poll early with EINTR; the wait then starts again with the full timeout.
    do {
        ready = poll(&p, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return ETIMEDOUT;
    if (ready < 0) return errno;
    // Writable only means that the attempt is over. SO_ERROR tells how it ended: 0 for connected,
    // else the reason.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

// A connected non-blocking socket, or -1 with errno set.
int connect_to(int family, const sockaddr* address, socklen_t size, std::chrono::milliseconds timeout) {
    // Non-blocking, so that poll and not the kernel decides how long a connect may take;
    // close-on-exec keeps the socket out of programs started meanwhile.
    int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int error = 0;
    if (connect(fd, address, size) != 0) {
        error = errno;
        if (error == EINPROGRESS || error == EAGAIN) error = finish_connect(fd, timeout);
    }
    if (error != 0) {
        close(fd);
        // close() may change errno, so the connect error is put back for the caller.
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

HttpConnection::HttpConnection(const CupsServer& server, std::chrono::milliseconds timeout)
    : server_(server), timeout_(timeout) {
    int error = 0;
    if (!server.socket_path.empty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An equal length is refused too, because the terminating NUL needs a byte: an array of
        // 108 takes a path of at most 107.
        if (server.socket_path.size() >= sizeof address.sun_path) {
            throw PrinterError("The print spooler's socket path is too long: " + server.socket_path);
        }
        std::memcpy(address.sun_path, server.socket_path.c_str(), server.socket_path.size() + 1);
        fd_ = connect_to(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, timeout);
        // Means something only when fd_ is -1; after a success it is not looked at.
        error = errno;
    } else {
        addrinfo hints{};
        // Allows IPv4 and IPv6 addresses alike.
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // Failures come back as the return value with codes of their own, hence gai_strerror
        // rather than strerror.
        const int lookup = getaddrinfo(server.host.c_str(), std::to_string(server.port).c_str(), &hints, &found);
        if (lookup != 0) {
            throw SpoolerUnavailable("the print spooler " + server.name() + " cannot be found: " + gai_strerror(lookup));
        }
        // Each address gets the full timeout: three silent ones at 5 s take 15 s. The error
        // reported is that of the last one tried.
        for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
            fd_ = connect_to(a->ai_family, a->ai_addr, a->ai_addrlen, timeout);
            if (fd_ < 0) error = errno;
        }
        // Freed before the throw below, which would otherwise leak the list.
        freeaddrinfo(found);
    }
    if (fd_ < 0) {
        throw SpoolerUnavailable("the print spooler is not running (" + server.name() + ": " + std::strerror(error) +
                                 ")");
    }
}

HttpConnection::~HttpConnection() {
    if (fd_ >= 0) close(fd_);
}

void HttpConnection::wait_for(short events, const char* doing) {
    // poll also returns on an error or a hang-up; the caller's next send or recv then finds out
    // which.
    pollfd p{fd_, events, 0};
    int ready;
    do {
        ready = poll(&p, 1, static_cast<int>(timeout_.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        throw SpoolerUnavailable("the print spooler " + server_.name() + " did not answer in " +
                                 std::to_string(timeout_.count() / 1000) + " s while " + doing);
    }
    if (ready < 0) throw SpoolerUnavailable(std::string("waiting for the print spooler failed: ") + std::strerror(errno));
}

bool HttpConnection::send_all(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a scheduler that hangs up must not end the program.
        const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // send may take only a part: 400 bytes of 1000 leave 600 for the next round.
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_for(POLLOUT, "taking the request");
        } else if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            // Not an exception, because an answer may already be waiting to be read; post() looks
            // for it.
            return false;
        } else if (n < 0 && errno != EINTR) {
            throw SpoolerUnavailable(std::string("sending to the print spooler failed: ") + std::strerror(errno));
        }
    }
    return true;
}

size_t HttpConnection::read_some(char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = recv(fd_, buffer, size, 0);
        // 0 is the peer's orderly close and passes through as such, which is what ReadSome
        // promises.
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_for(POLLIN, "answering");
        } else if (errno == ECONNRESET) {
            return 0;  // as a close: the answer is judged on what arrived
        } else if (errno != EINTR) {
            throw SpoolerUnavailable(std::string("reading the print spooler's answer failed: ") + std::strerror(errno));
        }
    }
}

HttpAnswer HttpConnection::post(std::string_view resource, std::string_view content_type, std::string_view body,
                                size_t body_limit) {
    // "Connection: close" makes the peer hang up after its answer, so a body without a stated
    // length still has an end.
    std::string head = "POST " + std::string(resource) + " HTTP/1.1\r\nHost: " + server_.host_header() +
                       "\r\nContent-Type: " + std::string(content_type) +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    const ReadSome read = [this](char* buffer, size_t size) { return read_some(buffer, size); };
    // When the head fails to go out, the body is not tried.
    if (send_all(head) && send_all(body)) return read_http_answer(read, body_limit);
    // A scheduler that refuses early (a login it wants, say) may answer and
    // hang up before it has read everything: its answer says why.
    try {
        return read_http_answer(read, body_limit);
    } catch (const PrinterError&) {
        // What arrived was no usable answer, for instance a garbled status line, so the hang-up is
        // reported in its place.
        throw SpoolerUnavailable("the print spooler " + server_.name() + " hung up before it took the whole request");
    }
}

}  // namespace nt
