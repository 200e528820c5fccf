#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"

namespace nt {

// The Windows spooler: the installed printers as EnumPrinters lists them
// (local and connected ones), and jobs of data type "RAW", which the
// spooler hands to the printer untouched.
class WinspoolSpooler : public PrinterSpooler {
public:
    WinspoolSpooler() = default;
    WinspoolSpooler(const WinspoolSpooler&) = delete;
    WinspoolSpooler& operator=(const WinspoolSpooler&) = delete;

    // Throws PrinterError when the spooler cannot be asked.
    std::vector<std::string> printers() override;
    // The user's default printer (GetDefaultPrinter); none when there is
    // none. Throws when the spooler cannot be asked.
    std::optional<std::string> default_printer() override;

    // Resumes a paused printer (SetPrinter's "resume"), which needs the
    // right to manage it.
    void resume_queue(const std::string& printer) override;

    // One document (named job.name when it has a name) with one page of
    // the bytes; a job that fails part-way is deleted, so no half job stays
    // in the spooler. An empty job is still begun and ended. Returns the
    // spooler's job id.
    std::optional<int> submit(const PrinterJob& job) override;
    // The job's id is StartDocPrinter's, given to `created` before its bytes
    // are written. A job that fails part-way is deleted, so a failed call
    // leaves none behind to ask for.
    std::optional<int> submit_in_steps(const PrinterJob& job, const std::function<void(int job_id)>& created) override;
};

}  // namespace nt
