#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nt {

// The printer a request prints on, as the main window's printer box holds
// it: a request that names none prints on the previous request's printer,
// before any request on the first installed one. Names are checked against
// the list the spooler gave at start-up; a name not on it makes the list be
// read again, so a printer installed since the start prints. Main thread.
class PrinterChoice {
public:
    using ReadList = std::function<std::vector<std::string>()>;

    // `listed`: the start-up list, none when the spooler could not give one
    // (then a name is taken as it is unless the list can be had now).
    // `read_list` asks the spooler again and may throw.
    PrinterChoice(std::optional<std::vector<std::string>> listed, ReadList read_list);

    // The installed spelling of `name` ("" keeps the current one), which
    // becomes the current printer. Throws PrinterError for a name that is
    // not installed, naming those that are, and when there is no printer at
    // all; the current printer then stays as it was.
    std::string choose(const std::string& name);
    const std::string& current() const { return current_; }

private:
    std::optional<std::vector<std::string>> listed_;
    ReadList read_list_;
    std::string current_;
};

}  // namespace nt
