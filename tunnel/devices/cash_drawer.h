#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tunnel/devices/device_settings.h"

namespace nt {

// A drawer kick command that cannot be sent; the message quotes it.
class DrawerCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kDrawerPortPrinter = "DEFAULT";
inline constexpr std::string_view kDrawerPortNone = "Def TMU";

// A kick command as written in the settings: up to five comma-separated
// decimal fields, one byte each.
struct DrawerCommand {
    std::string text;
    std::array<std::optional<long long>, 5> fields;
    size_t commas = 0;

    // The bytes to send: one per field up to the last comma's next field;
    // none when there are more than four commas. A value outside 0..255
    // throws DrawerCommandError.
    std::string bytes() const;
};

// Throws DrawerCommandError for a sixth field that holds characters, a
// field that is not a decimal number, and an empty field among those that
// would be sent (its byte would be undefined).
DrawerCommand parse_drawer_command(std::string_view text);

// COMn is /dev/ttyS(n-1) (Windows: \\.\COMn), LPTn is /dev/lp(n-1)
// (Windows: \\.\LPTn), anything else is a path.
std::string device_port_path(std::string_view port);

// How long a drawer port may take the few bytes of a kick.
inline constexpr std::chrono::milliseconds kDevicePortLimit{2000};

// Writes the bytes (then CR LF when asked) to an existing character device
// or FIFO (Windows: character device or pipe), within `limit`. Anything
// else (a regular file, a missing path) is left untouched. Nothing is
// thrown, as a drawer that does not answer must not stop a sale: returns
// why the kick did not reach the port, "" when it did.
std::string write_to_device_port(std::string_view port, std::string_view bytes, bool with_line_end,
                                 std::chrono::milliseconds limit = kDevicePortLimit);

// Sends a "DEFAULT" port's kick: one raw job of exactly these bytes on the
// receipt printer.
using PrintDrawerKick = std::function<void(std::string bytes)>;

// Sends the drawer command of the settings to its port: a raw job of
// exactly the command bytes through `print` ("DEFAULT"), nothing ("Def
// TMU"), or the device. A malformed command or an out-of-range value throws
// before anything is sent; on "DEFAULT" so does what `print` throws. A
// device port's errors are swallowed: returned is why its kick did not
// reach it, "" when it did or for another port.
std::string open_cash_drawer(const DeviceSettings& settings, const PrintDrawerKick& print);

}  // namespace nt
