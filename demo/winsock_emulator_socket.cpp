/*
 * Opens a TCP listener on the loopback address and exchanges bytes with whoever connects, passing
 * sockets around as Handle values. listen_loopback has to come first, since it is what starts
 * Winsock for the other calls. accept_within and receive_within wait in WSAPoll up to their
 * timeout before touching the socket; send_all has no time limit.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "demo/emulator_socket.h"

namespace nt::test::emulator_socket {
namespace {

bool started() {
    // The initializer runs once, so a failed WSAStartup is remembered too and not tried again.
    static const bool ok = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ok;
}

SOCKET as_socket(Handle handle) { return static_cast<SOCKET>(handle); }

}  // namespace

Handle listen_loopback(int& port) {
    if (!started()) return kNone;
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port stays 0, so bind picks a free one and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener != INVALID_SOCKET) closesocket(listener);
        return kNone;
    }
    port = ntohs(address.sin_port);
    return static_cast<Handle>(listener);
}

Handle accept_within(Handle listener, int timeout_ms) {
    WSAPOLLFD p{as_socket(listener), POLLRDNORM, 0};
    if (WSAPoll(&p, 1, timeout_ms) <= 0) return kNone;
    const SOCKET connection = accept(as_socket(listener), nullptr, nullptr);
    return connection == INVALID_SOCKET ? kNone : static_cast<Handle>(connection);
}

// Gives the byte count, -1 when the time runs out, and 0 when the peer has closed or the poll or
// read failed.
long receive_within(Handle connection, char* buffer, std::size_t size, int timeout_ms) {
    WSAPOLLFD p{as_socket(connection), POLLRDNORM, 0};
    const int ready = WSAPoll(&p, 1, timeout_ms);
    if (ready < 0) return 0;
    if (ready == 0) return -1;
    const int n = recv(as_socket(connection), buffer, static_cast<int>(size), 0);
    return n > 0 ? n : 0;
}

bool send_all(Handle connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const int n = send(as_socket(connection), bytes.data(), static_cast<int>(bytes.size()), 0);
        if (n <= 0) return false;
        // send may take only part: 4 of 10 bytes taken leaves 6 for the next round.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void close_handle(Handle handle) {
    if (handle != kNone) closesocket(as_socket(handle));
}

}  // namespace nt::test::emulator_socket
