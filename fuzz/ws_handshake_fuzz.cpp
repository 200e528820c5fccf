// The server's answer to the opening handshake, judged against a fixed key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tunnel/link/transport/ws_handshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view head(reinterpret_cast<const char*>(data), size);
    nt::judge_handshake_answer(head, "dGhlIHNhbXBsZSBub25jZQ==");
    return 0;
}
