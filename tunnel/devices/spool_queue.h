#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tunnel/devices/job_keeper.h"
#include "tunnel/devices/job_store.h"
#include "tunnel/devices/printer_job.h"
#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spooler_watch.h"

namespace nt {

// How long a job the spooler cannot take just now is kept and tried again.
struct SpoolRetry {
    std::chrono::milliseconds first_wait{500};
    std::chrono::milliseconds longest_wait{5000};
    // Counted from the spooler's first refusal of the job; a job an earlier
    // run left is too old to print once this long has passed since it was queued.
    std::chrono::milliseconds give_up_after{std::chrono::minutes(2)};
};

// Where queued jobs wait on disk, and the first part of their names in the
// spooler's list.
struct SpoolDisk {
    std::string folder;
    std::string station_id;
};

// Raw jobs already promised to the server, sent to the spooler one at a
// time in the order they came, on a thread of their own so that nobody
// waits for the spooler. A job the spooler cannot take just now
// (SpoolerUnavailable) stays first in line and is tried again until
// give_up_after has passed since the spooler first refused it; any other
// failure drops it at once. Either way the message goes to the reporter:
// once for each fault that passes while it lasts, and once for each job
// that is not printed.
//
// With a store every job is also kept there (JobKeeper) and forgotten once
// the spooler has it, so that a crash or a power cut loses none: at start
// the jobs an earlier run left are printed first while within
// give_up_after, and the older ones are reported with their sale codes.
//
// Every job has a name of its own in the spooler ("<station>-<start>-<n>").
// After a fault that may have come after the spooler took a job (no
// answer), the spooler is asked for that name before the job is sent again.
class SpoolQueue {
public:
    using Reporter = std::function<void(const std::string& message)>;
    using Kept = JobKeeper::Kept;

    // Jobs are kept in memory only. The spooler must outlive the queue; it
    // is used on the queue's thread and may be used on others meanwhile.
    explicit SpoolQueue(PrinterSpooler& spooler, SpoolRetry retry = {});
    // Jobs are kept in disk.folder too, which is made when missing.
    SpoolQueue(PrinterSpooler& spooler, SpoolDisk disk, SpoolRetry retry = {});
    // Jobs are kept in `store`, and named in the spooler after `station_id`.
    SpoolQueue(PrinterSpooler& spooler, std::unique_ptr<JobStore> store, const std::string& station_id,
               SpoolRetry retry = {});
    // Stops at once; jobs still waiting are not printed (those kept are
    // printed at the next start).
    ~SpoolQueue();
    SpoolQueue(const SpoolQueue&) = delete;
    SpoolQueue& operator=(const SpoolQueue&) = delete;

    // Called on the queue's threads; must not block for long. Messages said
    // while no reporter is set wait for the next one.
    void set_reporter(Reporter reporter);
    // The receipts the spooler takes from now on are followed by `watch`
    // (none: not followed); drawer kicks and rollbacks are not. Set it
    // before the first job.
    void set_watch(SpoolerWatch* watch) { watch_ = watch; }

    // Any thread: queues one job ("" printer: the spooler's default printer,
    // asked for when the job is sent). Its name is the queue's to give. An
    // empty job prints nothing and is not queued.
    void submit(PrinterJob job);

    // Any thread: runs `kept` once every job submitted so far is kept (or
    // could not be), in the order of the calls (JobKeeper::after_kept).
    void after_kept(Kept kept) { keeper_.after_kept(std::move(kept)); }
    // Drops every `kept` not yet run; none runs after this returns.
    void forget_kept_waiters() { keeper_.forget_kept_waiters(); }

    // Any thread: runs `call` on the queue's thread once the jobs before it
    // have gone, and before the jobs after it; for a printing call that only
    // a library can make. It runs once and is not tried again; what it
    // throws is reported.
    void call_in_turn(std::function<void()> call);

    // Waits up to `limit` until no job waits; true when none does.
    bool wait_until_empty(std::chrono::milliseconds limit);
    // Waits until no job waits for as long as the spooler takes them: false
    // once `idle` passes with no job sent or being sent (a spooler that
    // takes nothing), or `longest` in all. A busy machine's slow spooler is
    // waited for; a spooler that is down costs `idle`.
    bool wait_while_printing(std::chrono::milliseconds idle, std::chrono::milliseconds longest);

    // Flushes to the store so far; the jobs of a burst share one.
    uint64_t flush_count() const { return keeper_.flush_count(); }

private:
    struct Job {
        StoredJob stored;
        bool kept = false;  // given to the keeper
        std::optional<std::chrono::steady_clock::time_point> deadline;  // from the first refusal
        bool maybe_taken = false;  // ask the spooler before sending it again
        std::function<void()> call;  // set: a call in turn instead of a job
    };
    using JobPtr = std::shared_ptr<Job>;
    enum class Outcome { Printed, Passing, Failed };

    void run();
    void recover();
    void settle(const Job& job);
    Outcome send(Job& job, std::string& reason) noexcept;
    void say(const std::string& message);
    void report(std::unique_lock<std::mutex>& lock, const std::string& message);

    PrinterSpooler& spooler_;
    SpoolerWatch* watch_ = nullptr;
    const SpoolRetry retry_;
    const long long started_ms_;  // wall clock
    const std::string name_prefix_;  // "<station>-<start>-"; "" in memory only

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<JobPtr> jobs_;
    Reporter reporter_;
    std::vector<std::string> unsaid_;  // while no reporter is set
    bool stopping_ = false;
    std::string fault_said_;  // the passing fault said in this outage
    std::string sale_failed_;  // the sale whose receipt was not printed last
    bool sending_ = false;  // a job is with the spooler now
    uint64_t left_ = 0;     // jobs that have left the queue, printed or not
    bool recovered_ = false;
    uint64_t submitted_ = 0;  // sequence of the last job submitted

    JobKeeper keeper_;
    std::thread thread_;
};

}  // namespace nt
