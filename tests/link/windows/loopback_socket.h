#pragma once
// The few socket calls the loopback test server makes, on Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstddef>
#include <stdexcept>

namespace nt::test::sock {

using Socket = SOCKET;
inline constexpr Socket kNone = INVALID_SOCKET;

inline Socket tcp() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("Winsock does not start");
    // Not inherited by programs the test starts.
    return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}
inline void close(Socket s) { ::closesocket(s); }
// True when s can be read (or has hung up) within timeout_ms.
inline bool readable(Socket s, int timeout_ms) {
    WSAPOLLFD p{s, POLLRDNORM, 0};
    return ::WSAPoll(&p, 1, timeout_ms) > 0;
}
inline Socket accept(Socket listener) { return ::accept(listener, nullptr, nullptr); }
inline long read(Socket s, char* data, size_t size) { return ::recv(s, data, static_cast<int>(size), 0); }
inline long send(Socket s, const char* data, size_t size) { return ::send(s, data, static_cast<int>(size), 0); }

}  // namespace nt::test::sock
