#pragma once
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tunnel/devices/direct_uri.h"
#include "tunnel/devices/printer_spooler.h"

namespace nt {

// The link to a direct printer broke (it hung up, or a write failed or
// timed out): what was sent may have reached it in part.
class DirectLinkLost : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// One connection to a direct printer, for one job: bytes out, its answers in.
class DirectConnection {
public:
    virtual ~DirectConnection() = default;
    // All of `bytes` within `limit`, or DirectLinkLost.
    virtual void write(std::string_view bytes, std::chrono::milliseconds limit) = 0;
    // What the printer says within `limit`: "" when nothing came in time;
    // DirectLinkLost when the link broke.
    virtual std::string read_some(std::chrono::milliseconds limit) = 0;
};

// Opens the printer `name` at `uri` within `limit`. A printer that cannot be
// reached just now (switched off, unplugged, refusing, or a device this user
// may not open, said with the fix) is SpoolerUnavailable.
std::unique_ptr<DirectConnection> open_direct_connection(const std::string& name, const DirectUri& uri,
                                                         std::chrono::milliseconds limit);

// The milliseconds left until `until`, 0 once it has passed: each wait of a
// step takes what is left of the step's limit.
inline int direct_time_left(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// std::invalid_argument when this system cannot drive printers of that kind.
void check_direct_uri_here(const DirectUri& uri);

}  // namespace nt
