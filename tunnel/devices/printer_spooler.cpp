/*
 * Holds what spoolers share: select() turns a name into its installed spelling and stores it, and
 * begin_raw_job() hands that stored name to the derived class, so a printer must be selected
 * before the first job.
 */
#include "tunnel/devices/printer_spooler.h"

#include "tunnel/common/ascii_text.h"

namespace nt {

void PrinterSpooler::select(const std::string& name) {
    if (name.empty()) return;
    if (std::optional<std::string> installed = installed_name(name)) {
        current_ = std::move(*installed);
        return;
    }
    throw PrinterError("Printer \"" + name + "\" is not installed");
}

std::optional<std::string> PrinterSpooler::installed_name(const std::string& name) {
    for (auto& installed : printers()) {
        // printers() returns its list by value, so the name can be moved out of it.
        if (same_ignoring_case(installed, name)) return std::move(installed);
    }
    return std::nullopt;
}

std::optional<bool> PrinterSpooler::holds_job(const std::string&, const std::string&) { return std::nullopt; }

void PrinterSpooler::begin_raw_job() {
    if (current_.empty()) throw PrinterError("No printer is selected; install a printer queue first");
    begin_raw_job_on(current_);
}

void PrinterSpooler::resume_queue(const std::string& printer) {
    throw PrinterError("The queue \"" + printer + "\" cannot be started again from here; start it in the printer settings");
}

}  // namespace nt
