#include "tunnel/devices/windows/winspool_states.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>

namespace nt {
namespace {

// A printer shared by a print server that is offline; MinGW's headers lack it.
constexpr DWORD kPrinterStatusServerOffline = 0x02000000;

constexpr DWORD kJobTrouble =
    JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT | JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_USER_INTERVENTION;

// Printer status bits as the reasons the spooler's words know.
struct Reason {
    DWORD bit;
    const char* reason;
};
constexpr Reason kPrinterReasons[] = {
    {PRINTER_STATUS_PAPER_OUT, "media-empty-error"},
    {PRINTER_STATUS_MANUAL_FEED, "media-needed-error"},
    {PRINTER_STATUS_PAPER_JAM, "media-jam-error"},
    {PRINTER_STATUS_PAPER_PROBLEM, "media-jam-error"},
    {PRINTER_STATUS_DOOR_OPEN, "door-open-error"},
    {PRINTER_STATUS_OFFLINE, "offline-report"},
    {PRINTER_STATUS_NOT_AVAILABLE, "offline-report"},
    {kPrinterStatusServerOffline, "offline-report"},
    {PRINTER_STATUS_SERVER_UNKNOWN, "offline-report"},
    {PRINTER_STATUS_OUTPUT_BIN_FULL, "output-area-full-error"},
    {PRINTER_STATUS_NO_TONER, "toner-empty-error"},
    {PRINTER_STATUS_TONER_LOW, "toner-low-report"},
    {PRINTER_STATUS_ERROR, "other-error"},
    {PRINTER_STATUS_USER_INTERVENTION, "other-error"},
    {PRINTER_STATUS_OUT_OF_MEMORY, "other-error"},
    {PRINTER_STATUS_PAGE_PUNT, "other-error"},
};
constexpr Reason kJobReasons[] = {
    {JOB_STATUS_PAPEROUT, "media-empty-error"},
    {JOB_STATUS_OFFLINE, "offline-report"},
    {JOB_STATUS_ERROR, "other-error"},
    {JOB_STATUS_BLOCKED_DEVQ, "other-error"},
    {JOB_STATUS_USER_INTERVENTION, "other-error"},
};
constexpr DWORD kPrinterBusy = PRINTER_STATUS_PRINTING | PRINTER_STATUS_PROCESSING | PRINTER_STATUS_BUSY |
                               PRINTER_STATUS_IO_ACTIVE | PRINTER_STATUS_WAITING | PRINTER_STATUS_WARMING_UP |
                               PRINTER_STATUS_INITIALIZING;

void add(std::vector<std::string>& reasons, const char* reason) {
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.emplace_back(reason);
}

}  // namespace

JobReport winspool_job_report(const WinspoolJob& job) {
    JobReport report;
    report.printer_message = job.status_text;
    const DWORD s = job.status;
    // "Complete" is set once the whole job went to the printer; a printed
    // job is deleted from the queue afterwards, and stays printed.
    if (s & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) report.state = kJobCompleted;
    else if (s & (JOB_STATUS_DELETED | JOB_STATUS_DELETING)) report.state = kJobCanceled;
    else if (s & kJobTrouble) report.state = kJobStopped;  // waits for the printer: its trouble is told
    else if (s & (JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING)) report.state = kJobProcessing;
    else if (s & JOB_STATUS_PAUSED) report.state = kJobHeld;
    else report.state = kJobPending;
    if (report.state == kJobCanceled) report.reasons.emplace_back("job-canceled-by-user");
    if (report.state == kJobHeld) report.reasons.emplace_back("job-hold-until-specified");  // paused by hand
    return report;
}

PrinterReport winspool_printer_report(const WinspoolPrinter& printer, const std::vector<WinspoolJob>& jobs) {
    PrinterReport report;
    // The count takes in jobs done but not yet removed: the list, when
    // there is one, tells which still wait.
    bool waiting_jobs = jobs.empty() && printer.jobs > 0;
    for (const Reason& r : kPrinterReasons)
        if (printer.status & r.bit) add(report.reasons, r.reason);
    if (printer.attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) add(report.reasons, "offline-report");
    for (const WinspoolJob& job : jobs) {
        const int state = winspool_job_report(job).state;
        if (state >= kJobCanceled) continue;
        waiting_jobs = true;
        for (const Reason& r : kJobReasons)
            if (job.status & r.bit) add(report.reasons, r.reason);
        if (report.message.empty()) report.message = job.status_text;
    }
    if (printer.status & PRINTER_STATUS_PAUSED) {
        report.state = kPrinterStopped;
        add(report.reasons, "paused");
    } else if ((printer.status & kPrinterBusy) || waiting_jobs) {
        report.state = kPrinterProcessing;
    } else {
        report.state = kPrinterIdle;
    }
    // A printer on its way out of the spooler takes no new jobs.
    report.accepting_jobs = !(printer.status & PRINTER_STATUS_PENDING_DELETION);
    return report;
}

}  // namespace nt
