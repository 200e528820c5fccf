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

#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spool_folder.h"

namespace nt {

// How long a job the spooler cannot take just now is kept and tried again.
struct SpoolRetry {
    std::chrono::milliseconds first_wait{500};
    std::chrono::milliseconds longest_wait{5000};
    // Counted from the moment the job was queued (for a job left on disk
    // by an earlier run: from the time written in its file).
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
// give_up_after has passed; any other failure drops it at once. Either way
// the message goes to the reporter: once when printing starts to wait, and
// once for each job that is not printed.
//
// With a spool folder every job is also written there (and flushed to the
// disk) by a writer thread, and removed once the spooler has it, so that a
// crash or a power cut loses none: at start the jobs an earlier run left
// are printed first while within give_up_after, and the older ones are
// reported with their sale codes. Jobs queued while a flush runs share the
// next one. A disk that cannot take them is reported once, and the jobs
// print from memory.
//
// Every job has a name of its own in the spooler ("<station>-<start>-<n>").
// After a fault that may have come after the spooler took a job (no
// answer), the spooler is asked for that name before the job is sent again.
class SpoolQueue {
public:
    using Reporter = std::function<void(const std::string& message)>;
    using Kept = std::function<void()>;

    // Jobs are kept in memory only. The spooler is used on the queue's thread only.
    explicit SpoolQueue(std::unique_ptr<PrinterSpooler> spooler, SpoolRetry retry = {});
    // Jobs are kept in disk.folder too, which is made when missing.
    SpoolQueue(std::unique_ptr<PrinterSpooler> spooler, SpoolDisk disk, SpoolRetry retry = {});
    // Stops at once; jobs still waiting are not printed (those on disk are
    // printed at the next start).
    ~SpoolQueue();
    SpoolQueue(const SpoolQueue&) = delete;
    SpoolQueue& operator=(const SpoolQueue&) = delete;

    // Called on the queue's threads; must not block for long. Messages said
    // while no reporter is set wait for the next one.
    void set_reporter(Reporter reporter);

    // Any thread: queues one job of exactly `bytes` on `printer` ("" is the
    // spooler's default printer, asked for when the job is sent); `kode` is
    // the sale's code, which names the job to the cashier if it is lost.
    void submit(std::string printer, std::string bytes, std::string kode = {});

    // Any thread: runs `kept` once every job submitted so far is on disk
    // (or could not be put there), in the order of the calls; at once when
    // none waits for the disk. It runs on the calling thread or the writer's
    // and must not call the queue.
    void after_kept(Kept kept);
    // Drops every `kept` not yet run; none runs after this returns.
    void forget_kept_waiters();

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

    // Flushes to disk so far; the jobs of a burst share one.
    uint64_t flush_count() const;

private:
    enum class Disk { Unsaved, Saving, Saved, MemoryOnly };
    struct Job {
        uint64_t sequence = 0;  // of this run; 0 for a job an earlier run left
        std::string printer;
        std::string bytes;
        std::string kode;
        long long time_ms = 0;  // when it was queued, wall clock
        std::string name;       // in the spooler's list
        std::string file;       // in the spool folder
        std::chrono::steady_clock::time_point deadline;
        bool maybe_taken = false;  // ask the spooler before sending it again
        Disk disk = Disk::MemoryOnly;
        bool done = false;  // printed or given up
        std::function<void()> call;  // set: a call in turn instead of a job
    };
    using JobPtr = std::shared_ptr<Job>;
    enum class Outcome { Printed, Passing, Failed };

    void run();
    void write_jobs();
    void recover();
    void settle(const JobPtr& job);
    Outcome send(Job& job, std::string& reason) noexcept;
    void report(std::unique_lock<std::mutex>& lock, const std::string& message);

    std::unique_ptr<PrinterSpooler> spooler_;
    const SpoolRetry retry_;
    const long long started_ms_;  // wall clock
    const std::optional<SpoolFolder> folder_;
    const std::string name_prefix_;  // "<station>-<start>-"

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<JobPtr> jobs_;
    Reporter reporter_;
    std::vector<std::string> unsaid_;  // while no reporter is set
    bool stopping_ = false;
    bool sending_ = false;  // a job is with the spooler now
    uint64_t left_ = 0;     // jobs that have left the queue, printed or not
    bool waiting_said_ = false;  // the current wait has been reported
    bool recovered_ = false;

    // The writer's side.
    std::deque<JobPtr> unsaved_;
    uint64_t submitted_ = 0;  // sequence of the last job submitted
    uint64_t kept_ = 0;       // every job up to this one is settled on disk
    uint64_t flushes_ = 0;
    bool disk_failure_said_ = false;
    struct Waiter {
        uint64_t after;
        Kept kept;
    };
    std::deque<Waiter> waiters_;
    // Held while `kept` callbacks run, so that their order is the calls' order.
    std::mutex kept_order_;

    std::thread thread_;
    std::thread writer_;
};

}  // namespace nt
