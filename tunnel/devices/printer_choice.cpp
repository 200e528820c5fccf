#include "tunnel/devices/printer_choice.h"

#include "tunnel/devices/printer_spooler.h"

namespace nt {

PrinterChoice::PrinterChoice(std::optional<std::vector<std::string>> listed, ReadList read_list)
    : listed_(std::move(listed)), read_list_(std::move(read_list)) {
    if (listed_ && !listed_->empty()) current_ = listed_->front();
}

std::string PrinterChoice::choose(const std::string& name) {
    if (name.empty()) {
        if (current_.empty()) throw PrinterError("No printer is selected; install a printer queue first");
        return current_;
    }
    std::optional<std::string> found = listed_ ? installed_spelling(*listed_, name) : std::nullopt;
    if (!found) {
        std::optional<std::vector<std::string>> now;
        try {
            if (read_list_) now = read_list_();
        } catch (const std::exception&) {
            // The spooler cannot say just now: the list known stays.
        }
        if (now) listed_ = std::move(now);
        if (!listed_) {
            // Never listed: the spooler checks the name when the job is sent.
            current_ = name;
            return current_;
        }
        found = installed_printer(*listed_, name);
    }
    current_ = std::move(*found);
    return current_;
}

}  // namespace nt
