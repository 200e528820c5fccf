#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The few socket calls the receipt printer emulator makes, one file per
// system (posix_emulator_socket.cpp, winsock_emulator_socket.cpp).
namespace nt::test::emulator_socket {

using Handle = std::intptr_t;
inline constexpr Handle kNone = -1;

// A listener on 127.0.0.1 at a port of the system's choice, written to `port`; kNone when it cannot.
Handle listen_loopback(int& port);
// A connection that arrives within timeout_ms; kNone when none does.
Handle accept_within(Handle listener, int timeout_ms);
// Bytes read into `buffer` within timeout_ms: > 0 bytes, 0 the peer closed
// or the connection failed, -1 nothing came in time.
long receive_within(Handle connection, char* buffer, std::size_t size, int timeout_ms);
// All of `bytes`, false when the connection is gone.
bool send_all(Handle connection, std::string_view bytes);
void close_handle(Handle handle);

}  // namespace nt::test::emulator_socket
