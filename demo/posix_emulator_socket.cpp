/*
 * Wraps POSIX sockets for the printer emulator: one call opens a loopback listener, the others
 * wait for, read, write and close a connection. Waiting is done with poll and a time limit, so the
 * calling thread gets control back regularly even when no peer shows up.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "demo/emulator_socket.h"

namespace nt::test::emulator_socket {

Handle listen_loopback(int& port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system pick a free one; getsockname then tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) close(listener);
        return kNone;
    }
    port = ntohs(address.sin_port);
    return listener;
}

Handle accept_within(Handle listener, int timeout_ms) {
    pollfd p{static_cast<int>(listener), POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return kNone;
    const int connection = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
    return connection < 0 ? kNone : connection;
}

long receive_within(Handle connection, char* buffer, std::size_t size, int timeout_ms) {
    pollfd p{static_cast<int>(connection), POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms);
    // A signal during the wait counts as nothing received yet, so the caller tries again instead
    // of ending the job.
    if (ready < 0) return errno == EINTR ? -1 : 0;
    if (ready == 0) return -1;
    const ssize_t n = read(static_cast<int>(connection), buffer, size);
    return n > 0 ? static_cast<long>(n) : 0;
}

bool send_all(Handle connection, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the process.
        const ssize_t n = send(static_cast<int>(connection), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void close_handle(Handle handle) {
    if (handle != kNone) close(static_cast<int>(handle));
}

}  // namespace nt::test::emulator_socket
