#pragma once
#include <string>
#include <vector>

#include "tunnel/devices/spooler_words.h"

namespace nt {

// A job as GetJob or EnumJobs (level 1) gives it.
struct WinspoolJob {
    unsigned long status = 0;  // JOB_STATUS_* bits
    std::string status_text;   // pStatus: a port monitor's own words, if any
};

// A printer as GetPrinter (level 2) gives it.
struct WinspoolPrinter {
    unsigned long status = 0;      // PRINTER_STATUS_* bits
    unsigned long attributes = 0;  // PRINTER_ATTRIBUTE_* bits
    unsigned long jobs = 0;        // cJobs
};

// The printer in the spooler's common terms. Its jobs' troubles are its
// own: a port monitor often marks the job out of paper or offline and
// leaves the printer's status as it was.
PrinterReport winspool_printer_report(const WinspoolPrinter& printer, const std::vector<WinspoolJob>& jobs);

// The job in the spooler's common terms: printed (sent whole to the
// printer), canceled, or not yet finished.
JobReport winspool_job_report(const WinspoolJob& job);

}  // namespace nt
