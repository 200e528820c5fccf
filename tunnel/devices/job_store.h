#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tunnel/devices/printer_job.h"

namespace nt {

// A queued job as it is kept until the spooler has it.
struct StoredJob {
    PrinterJob job;
    long long time_ms = 0;  // when it was queued, wall clock
    uint64_t sequence = 0;  // in the run that queued it
    std::string key;        // the store's own name for it
};

// Where queued jobs are kept so that a crash or a power cut loses none.
// Errors are std::runtime_error saying where and why.
class JobStore {
public:
    virtual ~JobStore() = default;

    // Where the jobs are kept, for messages.
    virtual std::string where() const = 0;
    // Makes the store ready for jobs; throws when it cannot keep any.
    virtual void open() = 0;
    // The key of the job `sequence` of the run started at `run_ms`; keys
    // sort in the order the jobs were queued.
    virtual std::string key_of(long long run_ms, uint64_t sequence) const = 0;
    // Keeps every job of the batch, all in one flush to the disk.
    virtual void keep(const std::vector<StoredJob>& jobs) = 0;
    // The job is settled (printed or given up): it is not kept any longer.
    virtual void forget(const std::string& key) noexcept = 0;

    // What other runs than the one started at `run_ms` left, in the order
    // they were queued. A job that cannot be read is set aside for a person
    // to look at and said in `trouble`.
    struct Earlier {
        std::vector<StoredJob> jobs;
        std::vector<std::string> trouble;
    };
    virtual Earlier left_earlier(long long run_ms) = 0;
};

}  // namespace nt
