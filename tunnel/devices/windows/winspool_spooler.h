#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spooler_watch.h"

namespace nt {

// The Windows spooler: the installed printers as EnumPrinters lists them
// (local and connected ones), and jobs of data type "RAW", which the
// spooler hands to the printer untouched.
class WinspoolSpooler : public PrinterSpooler {
public:
    WinspoolSpooler() = default;
    ~WinspoolSpooler() override;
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

    // Each job the spooler takes from now on is followed by `watch` (none: not followed).
    void set_watch(SpoolerWatch* watch) { watch_ = watch; }

protected:
    void begin_raw_job_on(const std::string& printer) override;
    void write_job_data(std::string_view bytes) override;
    void end_raw_job() override;
    void abort_raw_job() noexcept override;

private:
    [[noreturn]] void fail(const std::string& what);

    SpoolerWatch* watch_ = nullptr;
    void* printer_handle_ = nullptr;  // HANDLE of the open job's printer
    std::string printer_;
    std::string receipt_;  // what the open job prints, as the cashier knows it
    unsigned long job_id_ = 0;
};

}  // namespace nt
