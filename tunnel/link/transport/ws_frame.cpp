#include "tunnel/link/transport/ws_frame.h"

#include <stdexcept>

#include "tunnel/crypto/crypto.h"

namespace nt {

std::string encode_client_frame(WsOpcode opcode, std::string_view payload, const std::array<uint8_t, 4>& mask) {
    std::string frame;
    frame.reserve(payload.size() + 14);
    frame.push_back(static_cast<char>(0x80 | static_cast<uint8_t>(opcode)));
    const uint64_t size = payload.size();
    if (size < 126) {
        frame.push_back(static_cast<char>(0x80 | size));
    } else if (size <= 0xFFFF) {
        frame.push_back(static_cast<char>(0x80 | 126));
        frame.push_back(static_cast<char>(size >> 8));
        frame.push_back(static_cast<char>(size & 0xFF));
    } else {
        frame.push_back(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((size >> shift) & 0xFF));
    }
    for (uint8_t m : mask) frame.push_back(static_cast<char>(m));
    for (size_t i = 0; i < payload.size(); ++i)
        frame.push_back(static_cast<char>(static_cast<uint8_t>(payload[i]) ^ mask[i % 4]));
    return frame;
}

std::array<uint8_t, 4> make_ws_mask() {
    const std::string bytes = random_bytes(4);
    std::array<uint8_t, 4> mask{};
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(bytes[i]);
    return mask;
}

}  // namespace nt
