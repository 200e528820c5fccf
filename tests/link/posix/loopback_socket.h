#pragma once
// The few socket calls the loopback test server makes, on POSIX.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>

namespace nt::test::sock {

using Socket = int;
inline constexpr Socket kNone = -1;

inline Socket tcp() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline void close(Socket s) { ::close(s); }
// True when s can be read (or has hung up) within timeout_ms.
inline bool readable(Socket s, int timeout_ms) {
    pollfd p{s, POLLIN, 0};
    return ::poll(&p, 1, timeout_ms) > 0;
}
inline Socket accept(Socket listener) { return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
inline long read(Socket s, char* data, size_t size) { return static_cast<long>(::read(s, data, size)); }
// A peer that has gone must fail the call, not end the test program.
inline long send(Socket s, const char* data, size_t size) { return static_cast<long>(::send(s, data, size, MSG_NOSIGNAL)); }

}  // namespace nt::test::sock
