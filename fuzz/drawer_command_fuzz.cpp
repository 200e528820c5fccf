// Drawer kick commands as the settings file or the tester's box give them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tunnel/devices/cash_drawer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const nt::DrawerCommand command = nt::parse_drawer_command(std::string_view(reinterpret_cast<const char*>(data), size));
        if (command.bytes().size() > 5) __builtin_trap();  // one byte per field, five fields at most
    } catch (const nt::DrawerCommandError&) {
        // refused with a message: that is the answer to a malformed command
    }
    return 0;
}
