/*
 * Records each job as an entry at the back of jobs_, where only the last entry can be open; ended
 * and aborted jobs stay listed with the bytes they received.
 */
#include "tunnel/devices/memory_spooler.h"

namespace nt {

MemorySpooler::Job& MemorySpooler::open_job() {
    if (jobs_.empty() || jobs_.back().state != JobState::Open) throw PrinterError("No job is open");
    return jobs_.back();
}

void MemorySpooler::begin_raw_job_on(const std::string& printer) {
    if (!jobs_.empty() && jobs_.back().state == JobState::Open) throw PrinterError("A job is already open");
    jobs_.push_back({printer, {}, JobState::Open});
}

void MemorySpooler::write_job_data(std::string_view bytes) { open_job().bytes += bytes; }

void MemorySpooler::end_raw_job() { open_job().state = JobState::Ended; }

// With no open job this does nothing, since open_job() would throw out of a noexcept function.
void MemorySpooler::abort_raw_job() noexcept {
    if (!jobs_.empty() && jobs_.back().state == JobState::Open) jobs_.back().state = JobState::Aborted;
}

}  // namespace nt
