#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace nt {

// The few cryptographic operations the programs need, from the system
// (nettle and getrandom() on Linux, CNG on Windows); none is written here.
// Each throws std::runtime_error when the system fails.

// `size` bytes from the system's cryptographic random source.
std::string random_bytes(size_t size);

// The 20-byte SHA-1 digest of data.
std::string sha1(std::string_view data);

// The 32-byte HMAC-SHA256 of data under key.
std::string hmac_sha256(std::string_view key, std::string_view data);

// Standard Base64 with padding.
std::string base64(std::string_view data);

}  // namespace nt
