#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tunnel/link/transport/ws_url.h"

namespace nt {

// Base64 of 16 bytes from the cryptographic random source.
std::string make_ws_key();

// Base64 of the SHA-1 of key + the protocol's fixed GUID.
std::string ws_accept_for(std::string_view key);

// The opening request: exactly these lines, in this order, and no others
// (the tunnel server expects nothing more).
std::string build_handshake_request(const WsEndpoint& endpoint, std::string_view key);

struct HandshakeVerdict {
    bool accepted = false;
    std::string reason;                         // why it was refused
    std::optional<size_t> content_length;       // body of a refusal, to be read and dropped
};

// Judges the server's answer head (status line and headers, without the
// blank line that ends them) to a request made with key.
HandshakeVerdict judge_handshake_answer(std::string_view head, std::string_view key);

}  // namespace nt
