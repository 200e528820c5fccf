#pragma once
#include <chrono>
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
    bool gone = false;     // the spooler no longer knows the job (read as ended)
    std::string job_name{};  // as the spooler names it; "" when it does not say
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

namespace nt {

// What the print queue says to the cashier, in one place.
namespace queue_words {

// "the default printer" or the printer's name in quotes.
std::string printer_words(const std::string& printer);
// How long a wait was: "2 minutes", "5 s", "150 ms".
std::string duration_text(std::chrono::milliseconds d);
// What the cashier needs to print a lost receipt again: the sale and when.
std::string sale_text(const std::string& kode, long long time_ms, const std::string& printer);
// Receipts an earlier run left that are too old to print now, by their sales.
std::string too_old(const std::vector<std::string>& sales);
// A fault that passes, said once while it lasts.
std::string waiting(const std::string& reason);
// A printer's own fault while receipts wait for it, with their sales:
// "KASIR1 is out of paper: 2 receipts wait (S-0001, S-0002)".
std::string held(const std::string& fault, const std::vector<std::string>& sale_codes);
// Its end, once the receipts print again.
std::string ready_again(const std::string& printer);
// A receipt given up after `tried` of faults that pass; `sale` from sale_text, "" for none.
std::string given_up(const std::string& printer, const std::string& reason, std::chrono::milliseconds tried,
                     const std::string& sale);
// A receipt that failed for good; `sale` as above.
std::string failed(const std::string& reason, const std::string& sale);

}  // namespace queue_words
}  // namespace nt
