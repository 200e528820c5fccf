/*
 * Matches a requested printer name to the installed list and gives PrinterSpooler its fallback
 * answers for what a spooler does not support. installed_printer builds on installed_spelling and
 * turns its empty result into a PrinterError.
 */
#include "tunnel/devices/printer_spooler.h"

#include "tunnel/common/ascii_text.h"

namespace nt {

// The first match in list order wins when two names differ only in case.
std::optional<std::string> installed_spelling(const std::vector<std::string>& installed, const std::string& name) {
    for (const auto& printer : installed) {
        if (same_ignoring_case(printer, name)) return printer;
    }
    return std::nullopt;
}

std::string installed_printer(const std::vector<std::string>& installed, const std::string& name) {
    if (std::optional<std::string> printer = installed_spelling(installed, name)) return *printer;
    const std::string message = "Printer \"" + name + "\" is not installed";
    if (installed.empty()) throw PrinterError(message + "; no printer is installed");
    std::string list;
    // Quotes and joins the names: A and B become "A", "B".
    for (const auto& printer : installed) list += (list.empty() ? "\"" : ", \"") + printer + "\"";
    throw PrinterError(message + "; the installed printers are " + list);
}

std::optional<bool> PrinterSpooler::holds_job(const std::string&, const std::string&) { return std::nullopt; }

void PrinterSpooler::resume_queue(const std::string& printer) {
    throw PrinterError("The queue \"" + printer + "\" cannot be started again from here; start it in the printer settings");
}

}  // namespace nt
