#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tunnel/devices/printer_job.h"
#include "tunnel/devices/spooler_words.h"

namespace nt {

// A printer that cannot be selected or a job the spooler refused; the
// message names the printer and what went wrong.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fault that passes: the spooler is not running, is restarting, or takes
// no more jobs just now. The same job can be sent again later.
class SpoolerUnavailable : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// The printer itself says it cannot print just now (out of paper, cover
// open, offline): its receipts wait however long that lasts, and it is
// asked again every second. The message names the printer and the fault.
class PrinterHeld : public SpoolerUnavailable {
public:
    using SpoolerUnavailable::SpoolerUnavailable;
};

// A job asked for by its number, as the spooler knows it.
struct JobLookup {
    bool known = false;  // false: the spooler has no job of that number
    JobReport report;    // when known
    std::string name;    // the job's name there, when known
    // The spooler keeps the jobs that ended, so one it does not know was
    // lost; false also where it cannot tell.
    bool keeps_history = false;
};

// The system's print spooler as the output stage uses it. It holds nothing
// between calls, so one object serves every thread of the station.
class PrinterSpooler {
public:
    virtual ~PrinterSpooler() = default;

    // Names of the installed printers, in the spooler's order.
    virtual std::vector<std::string> printers() = 0;

    // The printer a job goes to when none is named; none when the spooler
    // has no default. Throws SpoolerUnavailable while it cannot be asked.
    virtual std::optional<std::string> default_printer() { return std::nullopt; }

    // One raw job of exactly job.bytes on job.printer, named job.name in
    // the spooler's list when it has a name. Returns the spooler's number
    // for the job, none when it has none to give. Throws PrinterError, or
    // SpoolerUnavailable for a fault that passes.
    virtual std::optional<int> submit(const PrinterJob& job) = 0;

    // The same in two steps where the spooler has them: `created` runs
    // with the spooler's number for the job once the job exists there and
    // before its bytes are sent, so that a crash in between leaves the number
    // known. By default one step, and `created` is not called.
    virtual std::optional<int> submit_in_steps(const PrinterJob& job, const std::function<void(int job_id)>& created) {
        (void)created;
        return submit(job);
    }
    // Whether a submit_in_steps() that failed may have left the job behind
    // in two steps' worth (a remote spooler whose answer was lost): made
    // without its bytes, it never prints, so its name says nothing and its
    // number is asked for instead.
    virtual bool submits_in_steps() const { return false; }

    // The job of this number on the printer; none when this spooler cannot
    // be asked by number or keeps no record of the jobs that ended (a job
    // it does not know may have printed). Throws SpoolerUnavailable when the
    // spooler cannot be asked just now.
    virtual std::optional<JobLookup> find_job(const std::string& printer, int job_id) {
        (void)printer;
        (void)job_id;
        return std::nullopt;
    }

    // Whether a job on this printer that submit() returned from without a
    // number has printed: the printer itself answered after it.
    virtual bool confirms_printed(const std::string& printer) {
        (void)printer;
        return false;
    }

    // Starts a stopped queue again. Throws PrinterError naming the queue
    // and the reason when it cannot (this spooler cannot, by default).
    virtual void resume_queue(const std::string& printer);

    // Whether the spooler holds a job of this name on the printer, waiting,
    // printing or done: a job sent just before a fault may have been taken
    // although no answer came. None when this spooler cannot tell. Throws
    // SpoolerUnavailable when the spooler cannot be asked just now.
    virtual std::optional<bool> holds_job(const std::string& printer, const std::string& job_name);
};

// The installed printer's own spelling of `name`, which compares without
// regard to case as the spoolers do; none when it is not installed.
std::optional<std::string> installed_spelling(const std::vector<std::string>& installed, const std::string& name);

// The installed spelling of `name`, or PrinterError saying it is not
// installed and which printers are.
std::string installed_printer(const std::vector<std::string>& installed, const std::string& name);

}  // namespace nt
