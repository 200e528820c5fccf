#include "tunnel/devices/printer_spooler.h"

#include <strings.h>

namespace nt {

void PrinterSpooler::select(const std::string& name) {
    if (name.empty()) return;
    for (const auto& installed : printers()) {
        if (strcasecmp(installed.c_str(), name.c_str()) == 0) {
            current_ = installed;
            return;
        }
    }
    throw PrinterError("Printer \"" + name + "\" is not installed");
}

void PrinterSpooler::begin_raw_job() {
    if (current_.empty()) throw PrinterError("No printer is selected; install a printer queue first");
    begin_raw_job_on(current_);
}

}  // namespace nt
