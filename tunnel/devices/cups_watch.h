#pragma once
#include <chrono>

#include "tunnel/devices/polled_spooler_watch.h"

namespace nt {

// The CUPS scheduler followed by polling: each round is one connection,
// with one Get-Printer-Attributes per printer and one Get-Job-Attributes
// per job, each bounded by `timeout`.
class CupsWatch : public PolledSpoolerWatch {
public:
    // A printer busy with the same words for `stall_after` is said not to print.
    explicit CupsWatch(std::chrono::milliseconds poll = std::chrono::seconds(2),
                       std::chrono::milliseconds timeout = std::chrono::seconds(5),
                       std::chrono::milliseconds stall_after = std::chrono::seconds(15));
};

}  // namespace nt
