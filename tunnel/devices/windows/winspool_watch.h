#pragma once
#include <chrono>

#include "tunnel/devices/polled_spooler_watch.h"

namespace nt {

// The Windows spooler followed by polling: each round opens each printer
// once, asks it (GetPrinter level 2) and its queue (EnumJobs), and each
// job followed (GetJob).
class WinspoolWatch : public PolledSpoolerWatch {
public:
    // A printer busy with the same words for `stall_after` is said not to print.
    explicit WinspoolWatch(std::chrono::milliseconds poll = std::chrono::seconds(2),
                           std::chrono::milliseconds stall_after = std::chrono::seconds(15));
};

}  // namespace nt
