#include "tunnel/devices/printer_spooler.h"

#include <cctype>

namespace nt {
namespace {

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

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
        if (same_name(installed, name)) return std::move(installed);
    }
    return std::nullopt;
}

void PrinterSpooler::begin_raw_job() {
    if (current_.empty()) throw PrinterError("No printer is selected; install a printer queue first");
    begin_raw_job_on(current_);
}

}  // namespace nt
