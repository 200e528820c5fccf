/*
 * Gathers a job's bytes in memory and submits them to the queue in one piece when the job ends; a
 * set printer_ marks the job as open.
 */
#include "tunnel/devices/queued_spooler.h"

namespace nt {

std::optional<std::string> QueuedSpooler::installed_name(const std::string& name) {
    if (!installed_) return name;
    return PrinterSpooler::installed_name(name);
}

void QueuedSpooler::begin_raw_job_on(const std::string& printer) {
    printer_ = printer;
    // Taken at the start, so a name set while a job is open counts for the next one.
    kode_ = job_name();
    bytes_.clear();
}

void QueuedSpooler::write_job_data(std::string_view bytes) {
    if (!printer_) throw PrinterError("No print job is open");
    bytes_ += bytes;
}

void QueuedSpooler::end_raw_job() {
    if (!printer_) throw PrinterError("No print job is open");
    // An empty job prints nothing; the spooler is not troubled with it.
    if (!bytes_.empty()) queue_.submit(*printer_, std::move(bytes_), kode_);
    printer_.reset();
    bytes_.clear();
}

void QueuedSpooler::abort_raw_job() noexcept {
    printer_.reset();
    bytes_.clear();
}

}  // namespace nt
