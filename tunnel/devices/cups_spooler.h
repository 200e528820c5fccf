#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"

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

    // One Print-Job request with the whole document: an empty job never
    // reaches the scheduler, and none is left half sent. Returns the job-id.
    std::optional<int> submit(const PrinterJob& job) override;
    // Create-Job, `created`, then Send-Document; a job whose document the
    // scheduler refused is canceled.
    std::optional<int> submit_in_steps(const PrinterJob& job, const std::function<void(int job_id)>& created) override;
    bool submits_in_steps() const override { return true; }
    // Get-Job-Attributes, and whether the scheduler lists a completed job
    // (keeps job history).
    std::optional<JobLookup> find_job(const std::string& printer, int job_id) override;

    // Asks the scheduler (Get-Jobs) for the names of this user's jobs on the
    // queue, done ones included, as far as its job history reaches.
    std::optional<bool> holds_job(const std::string& printer, const std::string& job_name) override;

private:
    const std::chrono::milliseconds timeout_{30000};
};

}  // namespace nt
