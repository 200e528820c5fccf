#pragma once
#include <functional>
#include <string>

namespace nt {

// A change in how a printer or one of its jobs fares, in words for the cashier.
struct SpoolerNotice {
    std::string printer;
    // The job's name when the notice is about one receipt, not the printer.
    std::string receipt;
    // "" once the receipt printed, or the printer is ready again after a fault.
    std::string message;
    // The queue was stopped: receipts wait until it is started again.
    bool queue_stopped = false;
};

// Follows the jobs a spooler took to their end, and the printers they went
// to while those are not idle, and tells each change once.
class SpoolerWatch {
public:
    using Reporter = std::function<void(const SpoolerNotice& notice)>;
    virtual ~SpoolerWatch() = default;
    // Called on the watch's own thread; must not block for long.
    virtual void set_reporter(Reporter reporter) = 0;
    // Any thread: a job the spooler took, by its number there, and the
    // receipt it prints as the cashier knows it (the sale's code).
    virtual void follow(const std::string& printer, int job_id, const std::string& receipt) = 0;
};

}  // namespace nt
