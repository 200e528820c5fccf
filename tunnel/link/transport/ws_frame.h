#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nt {

enum class WsOpcode : uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// Largest message the link accepts; a bigger one closes the connection
// (status 1009) rather than filling memory. Print requests are far smaller.
inline constexpr size_t kMaxWsMessageSize = size_t{16} << 20;

// One final frame as a client sends it: masked with mask.
std::string encode_client_frame(WsOpcode opcode, std::string_view payload, const std::array<uint8_t, 4>& mask);

// A fresh masking key from the cryptographic random source.
std::array<uint8_t, 4> make_ws_mask();

}  // namespace nt
