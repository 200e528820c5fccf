#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/spooler_watch.h"

namespace nt {

// The states the reports speak in, IPP's numbers, whatever the spooler.
inline constexpr int kPrinterIdle = 3, kPrinterProcessing = 4, kPrinterStopped = 5;
inline constexpr int kJobPending = 3, kJobHeld = 4, kJobProcessing = 5, kJobStopped = 6, kJobCanceled = 7,
                     kJobAborted = 8, kJobCompleted = 9;

// A printer's state as the spooler reports it (IPP's printer attributes).
struct PrinterReport {
    int state = kPrinterIdle;
    bool accepting_jobs = true;
    std::vector<std::string> reasons;  // printer-state-reasons
    std::string message;               // printer-state-message
    bool stalled = false;              // printing, and saying the same, for long
};

// What is wrong with the printer, in a cashier's words; "" when nothing is.
std::string printer_trouble(const std::string& printer, const PrinterReport& report);

// A job's state as the spooler reports it.
struct JobReport {
    int state = kJobPending;  // finished from kJobCanceled on
    std::vector<std::string> reasons;  // job-state-reasons
    std::string printer_message;       // job-printer-state-message
};

// Whether the job has reached its end.
bool job_finished(const JobReport& report);
// Why a finished job did not print, in a cashier's words; none when it printed.
std::optional<std::string> job_failure(const std::string& printer, const std::string& job_name,
                                       const JobReport& report);

// Why a job the spooler tried and now holds back waits, in a cashier's
// words; none while it is simply queued or printing.
std::optional<std::string> job_delay(const std::string& printer, const std::string& job_name, const JobReport& report);

// A notice as said to the cashier and in the log: a fault with, for a
// stopped queue, how it is started again; or that all is well again.
std::string spooler_notice_text(const SpoolerNotice& notice);
// How a stopped queue is started again on this system, in the words that
// follow its fault.
std::string stopped_queue_hint(const std::string& printer);

}  // namespace nt
