#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"

namespace nt {

// The CUPS scheduler, spoken to over IPP (the server chosen as the system's
// printing commands choose it: CUPS_SERVER, client.conf or the local
// socket; see cups_server.h). Jobs are sent in the raw format, so a queue
// hands the bytes to the printer as they are.
class CupsSpooler : public PrinterSpooler {
public:
    CupsSpooler() = default;
    // `timeout` bounds every wait on the scheduler (30 s unless a test wants less).
    explicit CupsSpooler(std::chrono::milliseconds timeout) : timeout_(timeout) {}
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    // Queues and classes. Throws SpoolerUnavailable when the scheduler
    // cannot be reached.
    std::vector<std::string> printers() override;

    // The scheduler's default printer; none when it has none or cannot be reached.
    std::optional<std::string> default_printer();

protected:
    // A job's bytes are gathered and sent as one request when it ends: an
    // aborted job never reaches the scheduler, and no job is left waiting.
    void begin_raw_job_on(const std::string& printer) override;
    void write_job_data(std::string_view bytes) override;
    void end_raw_job() override;
    void abort_raw_job() noexcept override;

private:
    std::chrono::milliseconds timeout_{30000};
    std::string printer_;  // the open job's printer
    std::string job_;      // and its bytes
    bool open_ = false;
};

}  // namespace nt
