#pragma once
#include <atomic>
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

#include "tunnel/devices/journal_receipt.h"
#include "tunnel/devices/printer_job.h"
#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/queue_notice.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/spooler_watch.h"

namespace nt {

// How long a job the spooler cannot take just now is kept and tried again.
struct SpoolRetry {
    std::chrono::milliseconds first_wait{500};
    std::chrono::milliseconds longest_wait{5000};
    // Counted from the spooler's first refusal of the job; a receipt an earlier
    // run left is too old to print once this long has passed since it was received.
    std::chrono::milliseconds give_up_after{std::chrono::minutes(2)};
    // How often a printer that says it cannot print (PrinterHeld) is asked again.
    std::chrono::milliseconds held_wait{1000};
};

// Receipts already promised to the server, sent to the spooler one at a
// time in the order they came, on a thread of their own so that nobody
// waits for the spooler. A receipt the spooler cannot take just now
// (SpoolerUnavailable) stays first in line and is tried again until
// give_up_after has passed since the spooler first refused it; any other
// failure ends it at once. Either way the message goes to the reporter:
// once for each fault that passes while it lasts, and once for each receipt
// that is not printed.
//
// With a journal every receipt is a row there, with its drawer kick, kept
// before it is acknowledged, and in the journal's care until the spooler
// says it printed: "at-spooler" with the spooler's number for the job from
// the moment the spooler has it (committed before its bytes are sent,
// where the spooler submits in two steps), "printed" once the watch saw it
// complete. A job the spooler lost while it was followed is sent again.
//
// At start the rows an earlier run left in care are taken up first: kept
// ones print while within give_up_after of their receipt, older ones are
// given up and told; one at the spooler is asked for by its number where
// the spooler can tell (printed, failed, still there: followed, lost:
// sent again) and is otherwise "unconfirmed", told to the cashier with the
// offer to print it again, and never sent again by itself.
//
// Every job has a name of its own in the spooler ("<station>-<start>-<n>").
// After a fault that may have come after the spooler took a job (no
// answer), the spooler is asked for that name before the job is sent again.
class SpoolQueue {
public:
    using Reporter = std::function<void(const QueueNotice& notice)>;
    using Kept = std::function<void()>;
    using Settled = std::function<void(const JournalReceipt& receipt)>;

    // Receipts are kept in memory only. The spooler must outlive the queue;
    // it is used on the queue's thread and may be used on others meanwhile.
    explicit SpoolQueue(PrinterSpooler& spooler, SpoolRetry retry = {});
    // Receipts are kept in `journal` (which must outlive the queue), and
    // named in the spooler after `station_id`.
    SpoolQueue(PrinterSpooler& spooler, ReceiptJournal& journal, const std::string& station_id,
               SpoolRetry retry = {});
    // Stops at once; receipts still waiting are not printed (those kept are
    // printed at the next start).
    ~SpoolQueue();
    SpoolQueue(const SpoolQueue&) = delete;
    SpoolQueue& operator=(const SpoolQueue&) = delete;

    // Called on the queue's threads; must not block for long. Notices said
    // while no reporter is set wait for the next one.
    void set_reporter(Reporter reporter);
    // The receipts the spooler takes from now on are followed by `watch`
    // (none: not followed, and a row stays at the spooler until the next
    // start asks for it); drawer kicks are not. Set it before the first job.
    void set_watch(SpoolerWatch* watch) { watch_ = watch; }

    // Any thread: queues one receipt ("" printer: the spooler's default
    // printer, asked for when it is sent) with its drawer kick, if any; its
    // row is kept in the next commit, `reprint_of` as given, its job name the
    // queue's to give. `settled` runs once, on the queue's thread, when the
    // spooler took it (the row at the spooler) or it ended without (given
    // up, failed), with the row as it then is. A receipt without bytes and
    // without a kick prints nothing and is not queued.
    void submit_receipt(JournalReceipt receipt, Settled settled = {});
    // Any thread: one job as a row of its own: a receipt's bytes, or a
    // drawer kick alone (JobKind::DrawerKick).
    void submit(PrinterJob job);

    // Any thread: runs `kept` once every receipt submitted so far is kept
    // (or could not be), in the order of the calls; at once when none waits.
    // It runs on the calling thread or the journal's and must not call the queue.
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

    // Flushes of the journal so far; the receipts of a burst share one.
    uint64_t flush_count() const { return journal_ ? journal_->commit_count() : 0; }

private:
    // What is left to do with a row the queue holds.
    enum class Step { Ask, Receipt, Kick, Done };
    struct Job {
        JournalReceipt row;
        bool journaled = false;  // a row of the journal, not of memory alone
        Settled settled;
        Step step = Step::Receipt;
        std::optional<std::chrono::steady_clock::time_point> deadline;  // from the first refusal
        bool maybe_taken = false;  // ask the spooler before sending the step again
        bool created = false;  // the spooler made the job whose number the row holds
        bool in_doubt = false;  // followed though the spooler could not say it took it
        bool queued = false;  // in jobs_
        bool bytes_shed = false;  // its bytes left for the journal to hold while it waits
        std::string failure;  // the first step that failed for good, in words
        std::function<void()> call;  // set: a call in turn instead of a row
    };
    using JobPtr = std::shared_ptr<Job>;
    enum class Outcome { Printed, Passing, Held, Failed, Unconfirmed, Ended };
    struct Shared;

    void run();
    void recover();
    Outcome send(Job& job, std::string& reason) noexcept;
    Outcome ask(Job& job, const std::string& printer, std::string& reason);
    // The sale codes of the receipts in line for `printer`; under the lock.
    std::vector<std::string> waiting_sales(const std::string& printer) const;
    void send_step(Job& job, const std::string& printer);
    bool taken_with_bytes(Job& job, const std::string& printer);
    void follow(const Job& job, const std::string& printer, int job_id);
    void change(const Job& job, ReceiptState state, const std::string& reason, std::optional<int64_t> id = {});
    void end(Job& job, Outcome outcome, const std::string& reason, bool tell, std::unique_lock<std::mutex>& lock);
    void job_ended(int64_t row, const JobEnd& end);
    void shed_bytes(const JobPtr& job);
    bool take_bytes_back(Job& job, std::string& reason) noexcept;
    void say(QueueNotice notice);
    void report(std::unique_lock<std::mutex>& lock, QueueNotice notice);

    PrinterSpooler& spooler_;
    ReceiptJournal* const journal_;
    SpoolerWatch* watch_ = nullptr;
    const SpoolRetry retry_;
    const long long started_ms_;  // wall clock
    const std::string name_prefix_;  // "<station>-<start>-"; "" in memory only
    std::vector<JournalReceipt> earlier_;  // in the journal's care when the queue began, until taken up

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<JobPtr> jobs_;
    Reporter reporter_;
    std::vector<QueueNotice> unsaid_;  // while no reporter is set
    bool stopping_ = false;
    std::string fault_said_;  // the passing fault said in this outage
    std::string held_said_;   // the printer's own fault said while it holds receipts
    bool sending_ = false;  // a job is with the spooler now
    uint64_t left_ = 0;     // jobs that have left the queue, printed or not
    bool recovered_ = false;
    uint64_t submitted_ = 0;  // sequence of the last receipt submitted
    std::shared_ptr<JournalCommit> last_commit_;  // of the last receipt kept
    // The spooler answered a completed job by its number: it keeps ended
    // jobs, so one it does not know was lost, even when a restart left it
    // none to list.
    std::atomic<bool> history_seen_{false};

    // What the journal's and the watch's threads reach, which may outlive the queue.
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace nt
