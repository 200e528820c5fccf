// Direct printer addresses as the printer.NAME=URI settings give them.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tunnel/devices/direct_uri.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const nt::DirectUri uri = nt::parse_direct_uri(text);
        if (uri.port < 1 || uri.port > 65535) __builtin_trap();
        if (uri.kind == nt::DirectUri::Kind::Socket ? uri.host.empty() : uri.device.empty()) __builtin_trap();
        (void)uri.where();
    } catch (const std::invalid_argument&) {
        // refused with a message: that is the answer to an address that does not parse
    }
    return 0;
}
