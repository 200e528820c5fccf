#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spool_queue.h"

namespace nt {

// The spooler as a print request sees it: a job that ends is handed to the
// spool queue and printed from there, so the request never waits for the
// spooler. Printer names are checked at once against the list the spooler
// gave at start-up; when it gave none (it was not running), the spooler
// checks them when the job is sent. The job name given (set_job_name) is
// the sale's code: the queue names the job in the spooler itself and keeps
// the code to tell the cashier which sale a lost job was.
class QueuedSpooler : public PrinterSpooler {
public:
    QueuedSpooler(SpoolQueue& queue, std::optional<std::vector<std::string>> installed)
        : queue_(queue), installed_(std::move(installed)) {}

    std::vector<std::string> printers() override { return installed_.value_or(std::vector<std::string>{}); }

protected:
    std::optional<std::string> installed_name(const std::string& name) override;
    void begin_raw_job_on(const std::string& printer) override;
    void write_job_data(std::string_view bytes) override;
    void end_raw_job() override;
    void abort_raw_job() noexcept override;

private:
    SpoolQueue& queue_;
    const std::optional<std::vector<std::string>> installed_;
    std::optional<std::string> printer_;  // of the open job
    std::string kode_;
    std::string bytes_;
};

}  // namespace nt
