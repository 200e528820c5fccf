#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spooler_watch.h"

namespace nt {

// The CUPS scheduler through libcups, reached as the `lp` commands reach it:
// CUPS_SERVER, client.conf's ServerName or the local socket, IPP_PORT, the
// encryption client.conf or CUPS_ENCRYPTION asks for, CUPS_USER, and the
// login the scheduler wants where one can be given without a person (the
// local socket's peer credentials, the local certificate, Kerberos). Jobs
// are sent in the raw format, so a queue hands the bytes to the printer as
// they are.
//
// libcups keeps its settings and last error per thread; every call here
// chooses the server afresh on the calling thread, so one spooler may be
// made on one thread and used on another.
class CupsSpooler : public PrinterSpooler {
public:
    CupsSpooler() = default;
    // `timeout` bounds every wait on the scheduler (30 s unless a test wants less).
    explicit CupsSpooler(std::chrono::milliseconds timeout) : timeout_(timeout) {}
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    // The scheduler's queues and classes in its own order. Throws
    // SpoolerUnavailable when it cannot be reached.
    std::vector<std::string> printers() override;

    // The default printer as `lp` picks it: LPDEST, PRINTER, lpoptions'
    // Default, else the scheduler's. None when there is none; throws
    // SpoolerUnavailable when the scheduler cannot be reached.
    std::optional<std::string> default_printer() override;

    void resume_queue(const std::string& printer) override;

    // Each job the scheduler takes from now on is followed by `watch` (none: not followed).
    void set_watch(SpoolerWatch* watch) { watch_ = watch; }

    // Asks the scheduler (Get-Jobs) for the names of this user's jobs on the
    // queue, done ones included, as far as its job history reaches.
    std::optional<bool> holds_job(const std::string& printer, const std::string& job_name) override;

protected:
    // A job's bytes are gathered and sent as one Print-Job request when it
    // ends: an aborted job never reaches the scheduler, and none is left
    // half sent.
    void begin_raw_job_on(const std::string& printer) override;
    void write_job_data(std::string_view bytes) override;
    void end_raw_job() override;
    void abort_raw_job() noexcept override;

private:
    std::chrono::milliseconds timeout_{30000};
    SpoolerWatch* watch_ = nullptr;
    std::string printer_;  // the open job's printer
    std::string name_;     // its name
    std::string sale_;     // and the sale it prints
    std::string job_;      // and its bytes
    bool open_ = false;
};

}  // namespace nt
