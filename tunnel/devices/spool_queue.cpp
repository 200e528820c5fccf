#include "tunnel/devices/spool_queue.h"

#include <algorithm>
#include <stdexcept>

#include "tunnel/devices/spooler_words.h"

namespace nt {
namespace {

using namespace queue_words;

long long wall_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string sale_of(const JournalReceipt& row) { return sale_text(row.kode, row.received_ms, row.printer); }

// The spooler may hold the receipt and cannot say: it is not sent again.
class Unconfirmable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

// What the journal's writer and the watch reach after the queue may have
// gone: the acknowledgements waiting for their commit, and the queue while
// it is there.
struct SpoolQueue::Shared {
    std::mutex queue_mutex;
    SpoolQueue* queue = nullptr;  // none once the queue goes

    struct Waiter {
        std::shared_ptr<JournalCommit> commit;
        Kept kept;
    };
    std::mutex waiters_mutex;
    std::deque<Waiter> waiters;
    // Held while `kept` callbacks run, so that their order is the calls' order.
    std::mutex kept_order;

    template <class Call>
    void with_queue(Call&& call) {
        std::lock_guard lock(queue_mutex);
        if (queue) call(*queue);
    }

    // Commits end in their order: the waiters run from the front while theirs is done.
    void run_ready() {
        std::lock_guard order(kept_order);
        for (;;) {
            Kept kept;
            {
                std::lock_guard lock(waiters_mutex);
                if (waiters.empty() || !waiters.front().commit->done()) return;
                kept = std::move(waiters.front().kept);
                waiters.pop_front();
            }
            kept();
        }
    }
};

SpoolQueue::SpoolQueue(PrinterSpooler& spooler, SpoolRetry retry)
    : spooler_(spooler),
      journal_(nullptr),
      retry_(retry),
      started_ms_(wall_clock_ms()),
      recovered_(true),
      shared_(std::make_shared<Shared>()) {
    shared_->queue = this;
    thread_ = std::thread([this] { run(); });
}

SpoolQueue::SpoolQueue(PrinterSpooler& spooler, ReceiptJournal& journal, const std::string& station_id,
                       SpoolRetry retry)
    : spooler_(spooler),
      journal_(&journal),
      retry_(retry),
      started_ms_(wall_clock_ms()),
      name_prefix_(station_id + "-" + std::to_string(started_ms_) + "-"),
      // Read before any receipt of this run can be committed: only an earlier run's rows.
      earlier_(journal.in_care()),
      shared_(std::make_shared<Shared>()) {
    shared_->queue = this;
    journal.set_reporter([shared = shared_](const std::string& message) {
        shared->with_queue([&](SpoolQueue& queue) { queue.say({message, "", false}); });
    });
    thread_ = std::thread([this] { run(); });
}

SpoolQueue::~SpoolQueue() {
    {
        std::lock_guard lock(shared_->queue_mutex);
        shared_->queue = nullptr;
    }
    if (journal_) journal_->set_reporter(nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SpoolQueue::set_reporter(Reporter reporter) {
    std::unique_lock lock(mutex_);
    reporter_ = std::move(reporter);
    if (!reporter_) return;
    std::vector<QueueNotice> unsaid;
    unsaid.swap(unsaid_);
    for (auto& notice : unsaid) report(lock, std::move(notice));
}

void SpoolQueue::submit(PrinterJob printer_job) {
    JournalReceipt receipt;
    receipt.kode = std::move(printer_job.kode);
    receipt.printer = std::move(printer_job.printer);
    if (printer_job.kind == JobKind::DrawerKick) receipt.drawer_kick = std::move(printer_job.bytes);
    else receipt.job = std::move(printer_job.bytes);
    submit_receipt(std::move(receipt));
}

void SpoolQueue::submit_receipt(JournalReceipt receipt, Settled settled) {
    if (receipt.job.empty() && receipt.drawer_kick.empty()) return;  // the spooler is not troubled with it
    auto job = std::make_shared<Job>();
    job->settled = std::move(settled);
    job->step = receipt.job.empty() ? Step::Kick : Step::Receipt;
    const long long now = wall_clock_ms();
    if (receipt.received_ms == 0) receipt.received_ms = now;
    receipt.kept_ms = now;
    receipt.state = ReceiptState::Kept;
    std::shared_ptr<JournalCommit> commit;
    {
        std::lock_guard lock(mutex_);
        ++submitted_;
        if (journal_) {
            receipt.job_name = name_prefix_ + std::to_string(submitted_);
            // Kept under the lock, so that the journal sees the receipts in their order.
            ReceiptJournal::Kept kept = journal_->keep({receipt});
            receipt.id = kept.ids.at(0);
            commit = last_commit_ = kept.commit;
            job->journaled = true;
        }
        job->row = std::move(receipt);
        job->queued = true;
        jobs_.push_back(job);
    }
    changed_.notify_all();
    if (!commit) return;
    commit->then([shared = shared_, waiting = std::weak_ptr<Job>(job)](const JournalCommit::Outcome& failure) {
        const JobPtr kept = waiting.lock();
        if (failure || !kept) return;
        shared->with_queue([&](SpoolQueue& queue) { queue.shed_bytes(kept); });
    });
    // A commit that failed leaves the receipt in memory alone: named, so a person knows which.
    commit->then([shared = shared_, kode = job->row.kode, received = job->row.received_ms,
                  printer = job->row.printer](const JournalCommit::Outcome& failure) {
        if (!failure) return;
        shared->with_queue([&](SpoolQueue& queue) {
            queue.say({"The receipt of " + sale_text(kode, received, printer) +
                           " is printed from memory only and is lost if the station stops before it prints: " +
                           *failure,
                       kode, false});
        });
    });
}

void SpoolQueue::after_kept(Kept kept) {
    std::shared_ptr<JournalCommit> commit;
    {
        std::lock_guard lock(mutex_);
        commit = last_commit_;
        if (commit) {
            std::lock_guard waiters(shared_->waiters_mutex);
            shared_->waiters.push_back({commit, std::move(kept)});
        }
    }
    if (!commit) {  // nothing was ever kept: nothing to wait for
        kept();
        return;
    }
    commit->then([shared = shared_](const JournalCommit::Outcome&) { shared->run_ready(); });
}

void SpoolQueue::forget_kept_waiters() {
    {
        std::lock_guard lock(shared_->waiters_mutex);
        shared_->waiters.clear();
    }
    // One that runs now ends before this returns.
    std::lock_guard order(shared_->kept_order);
}

// Memory only: a call cannot be kept, and is not asked for again.
void SpoolQueue::call_in_turn(std::function<void()> call) {
    auto job = std::make_shared<Job>();
    job->call = std::move(call);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

bool SpoolQueue::wait_until_empty(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough before recovery is over, as old jobs may still be added.
    return changed_.wait_for(lock, limit, [this] { return recovered_ && jobs_.empty(); });
}

void SpoolQueue::say(QueueNotice notice) {
    std::unique_lock lock(mutex_);
    report(lock, std::move(notice));
}

bool SpoolQueue::wait_while_printing(std::chrono::milliseconds idle, std::chrono::milliseconds longest) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + longest;
    std::unique_lock lock(mutex_);
    for (;;) {
        const uint64_t left = left_;
        const auto until = std::min(end, Clock::now() + idle);
        const bool changed = changed_.wait_until(lock, until, [&] {
            return (recovered_ && jobs_.empty()) || left_ != left;
        });
        if (recovered_ && jobs_.empty()) return true;
        if (Clock::now() >= end) return false;
        // A job left, or one is being sent: the spooler takes jobs.
        if (!changed && !sending_) return false;
        if (!changed) changed_.wait_until(lock, end, [&] { return !sending_ || left_ != left; });
    }
}

// The reporter runs without the lock: it may post to another thread that
// is itself submitting.
void SpoolQueue::report(std::unique_lock<std::mutex>& lock, QueueNotice notice) {
    Reporter reporter = reporter_;
    if (!reporter) {
        unsaid_.push_back(std::move(notice));
        return;
    }
    lock.unlock();
    reporter(notice);
    lock.lock();
}

void SpoolQueue::change(const Job& job, ReceiptState state, const std::string& reason, std::optional<int64_t> id) {
    if (job.journaled) journal_->change({job.row.id, state, reason, id});
}

// What an earlier run left in the journal's care, taken up before anything new.
void SpoolQueue::recover() {
    const long long now_ms = wall_clock_ms();
    std::vector<JobPtr> fresh;
    std::vector<std::string> too_old;
    std::string too_old_kode;
    bool can_ask = true;
    std::vector<JournalReceipt> left;
    left.swap(earlier_);
    for (JournalReceipt& row : left) {
        auto job = std::make_shared<Job>();
        job->journaled = true;
        job->row = std::move(row);
        const JournalReceipt& left = job->row;
        if (left.state == ReceiptState::AtSpooler) {
            job->step = Step::Ask;
            fresh.push_back(std::move(job));
            continue;
        }
        job->step = left.job.empty() ? Step::Kick : Step::Receipt;
        const std::chrono::milliseconds age{std::max(0LL, now_ms - left.received_ms)};
        if (age < retry_.give_up_after) {
            // The run may have ended between sending it and keeping that it was sent.
            job->maybe_taken = true;
            fresh.push_back(std::move(job));
            continue;
        }
        // Too old to print now, unless it did print just before the stop.
        bool printed = false;
        if (can_ask && !left.job_name.empty() && !left.job.empty()) {
            try {
                printed = spooler_.holds_job(left.printer, left.job_name).value_or(false);
            } catch (const std::exception&) {
                can_ask = false;  // down: each further question would wait as long
            }
        }
        if (printed) {
            change(*job, ReceiptState::Printed, "");
            continue;
        }
        change(*job, ReceiptState::GivenUp, "not printed before the station stopped, and too old to print when it started again");
        too_old.push_back(sale_of(left));
        too_old_kode = left.kode;
    }
    std::unique_lock lock(mutex_);
    for (const JobPtr& job : fresh) job->queued = true;
    jobs_.insert(jobs_.begin(), fresh.begin(), fresh.end());
    recovered_ = true;
    changed_.notify_all();
    if (!too_old.empty()) report(lock, {queue_words::too_old(too_old), too_old.size() == 1 ? too_old_kode : "", true});
}

// A row at the spooler when an earlier run ended: asked for by its number
// where the spooler can tell. Printed when the sending should go on.
SpoolQueue::Outcome SpoolQueue::ask(Job& job, const std::string& printer, std::string& reason) {
    JournalReceipt& row = job.row;
    if (row.spooler_job_id) {
        const std::optional<JobLookup> found = spooler_.find_job(printer, static_cast<int>(*row.spooler_job_id));
        if (!found) return Outcome::Unconfirmed;
        // A scheduler killed before it saved may give the number to another job.
        const bool same = found->known && (found->name.empty() || found->name == row.job_name);
        if (same && !job_finished(found->report)) {
            follow(job, printer, static_cast<int>(*row.spooler_job_id));
            return Outcome::Ended;
        }
        if (same) {
            const auto failure = job_failure(printer, row.kode.empty() ? row.job_name : row.kode, found->report);
            if (!failure) {
                change(job, ReceiptState::Printed, "");
                return Outcome::Ended;
            }
            reason = *failure;
            row.state = ReceiptState::Failed;
            job.step = Step::Done;
            return Outcome::Failed;
        }
        if (!found->keeps_history && !history_seen_) return Outcome::Unconfirmed;
    } else {
        // Taken over from a spool file: its name is all there is to ask for.
        const std::optional<bool> held = spooler_.holds_job(printer, row.job_name);
        if (held.value_or(false)) {
            change(job, ReceiptState::Printed, "");
            return Outcome::Ended;
        }
        return Outcome::Unconfirmed;
    }
    // Lost by the spooler: sent again, without the drawer kick that went with it.
    row.drawer_kick.clear();
    job.step = Step::Receipt;
    return Outcome::Printed;
}

void SpoolQueue::follow(const Job& job, const std::string& printer, int job_id) {
    if (!watch_) return;
    FollowedJob followed{printer, job_id, job.row.kode.empty() ? job.row.job_name : job.row.kode, job.row.job_name,
                         job.in_doubt, {}};
    if (job.journaled) {
        followed.ended = [shared = shared_, id = job.row.id](const JobEnd& end) {
            shared->with_queue([&](SpoolQueue& queue) { queue.job_ended(id, end); });
        };
    }
    watch_->follow_job(std::move(followed));
}

// From the watch's thread: the watch tells the cashier itself.
void SpoolQueue::job_ended(int64_t row, const JobEnd& end) {
    switch (end.kind) {
    case JobEnd::Kind::Printed:
        if (end.answered) history_seen_ = true;
        journal_->change({row, ReceiptState::Printed, "", {}});
        return;
    case JobEnd::Kind::NotPrinted: journal_->change({row, ReceiptState::Failed, end.reason, {}}); return;
    case JobEnd::Kind::Unknown: {
        const std::string why = "the spooler cannot say whether it took the receipt";
        journal_->change({row, ReceiptState::Unconfirmed, why, {}});
        if (const std::optional<JournalReceipt> receipt = journal_->receipt(row))
            say({"The receipt of " + sale_of(*receipt) + " may be with the spooler: " + why +
                     "; print it again if it did not print",
                 receipt->kode, true});
        return;
    }
    case JobEnd::Kind::Lost: break;
    }
    // Sent again: the row holds its bytes.
    std::optional<JournalReceipt> receipt = journal_->receipt(row);
    if (!receipt) return;
    auto job = std::make_shared<Job>();
    job->journaled = true;
    receipt->drawer_kick.clear();
    job->row = std::move(*receipt);
    {
        std::lock_guard lock(mutex_);
        job->queued = true;
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

// A receipt kept and waiting behind others: its bytes wait in the journal,
// not in memory, so a flood of requests costs the disk rather than memory.
void SpoolQueue::shed_bytes(const JobPtr& job) {
    std::lock_guard lock(mutex_);
    // The first one may be with the spooler now, outside the lock.
    if (!job->queued || job->bytes_shed || jobs_.empty() || jobs_.front() == job) return;
    job->bytes_shed = true;
    std::string().swap(job->row.job);
    std::string().swap(job->row.drawer_kick);
}

// The first job's bytes back from the journal; false when they cannot be read.
bool SpoolQueue::take_bytes_back(Job& job, std::string& reason) noexcept {
    try {
        const std::optional<JournalReceipt> kept = journal_->receipt(job.row.id);
        if (!kept) throw std::runtime_error("it is not in the journal");
        job.row.job = kept->job;
        job.row.drawer_kick = kept->drawer_kick;
        job.bytes_shed = false;
        return true;
    } catch (const std::exception& e) {
        reason = "The receipt of " + sale_of(job.row) + " cannot be read back from the journal: " + e.what();
        return false;
    }
}

// A job made in two steps whose second step's answer was lost: asked for
// by its number, it is there once its bytes are. A spooler that cannot tell
// leaves the receipt unconfirmed, never sent twice by itself.
bool SpoolQueue::taken_with_bytes(Job& job, const std::string& printer) {
    const std::optional<JobLookup> found = spooler_.find_job(printer, static_cast<int>(*job.row.spooler_job_id));
    const std::string doubt = "the spooler cannot say whether it took the receipt";
    if (!found) throw Unconfirmable(doubt);
    if (!found->known && !found->keeps_history && !history_seen_) {
        // Just restarted, it may list no ended job yet: the watch tells in a while.
        if (!watch_ || !job.journaled) throw Unconfirmable(doubt);
        job.in_doubt = true;
        return true;
    }
    if (!found->known || (!found->name.empty() && found->name != job.row.job_name)) return false;
    const auto& reasons = found->report.reasons;
    return std::find(reasons.begin(), reasons.end(), "job-incoming") == reasons.end();
}

// One step of a row to the spooler; throws what the spooler throws.
void SpoolQueue::send_step(Job& job, const std::string& printer) {
    JournalReceipt& row = job.row;
    const bool receipt = job.step == Step::Receipt;
    PrinterJob out{printer, receipt ? row.job : row.drawer_kick, row.kode,
                   receipt ? JobKind::Receipt : JobKind::DrawerKick,
                   row.job_name.empty() || receipt ? row.job_name : row.job_name + "-kick"};
    const auto at_spooler = [&](std::optional<int> id) {
        row.state = ReceiptState::AtSpooler;
        row.sent_ms = wall_clock_ms();
        if (id) row.spooler_job_id = *id;
        if (!job.journaled) return std::shared_ptr<JournalCommit>();
        return journal_->change({row.id, ReceiptState::AtSpooler, "", id ? std::optional<int64_t>(*id) : std::nullopt});
    };
    // Sent before, and the answer never came: it may be there already.
    bool there = false;
    if (job.maybe_taken && receipt && spooler_.submits_in_steps()) {
        there = job.created && taken_with_bytes(job, printer);
    } else if (job.maybe_taken && !out.name.empty()) {
        there = spooler_.holds_job(printer, out.name).value_or(false);
    }
    if (receipt && there) {
        if (!job.created) at_spooler(std::nullopt);
        if (job.created) follow(job, printer, static_cast<int>(*row.spooler_job_id));
    } else if (receipt) {
        job.created = false;
        bool noted = false;
        const std::optional<int> id = spooler_.submit_in_steps(out, [&](int created) {
            // The number is on disk before the bytes go: after a crash it says whether the spooler has the job.
            if (const auto commit = at_spooler(created)) commit->wait();
            job.created = noted = true;
        });
        if (!noted) at_spooler(id);
        if (id) follow(job, printer, *id);
        // The printer itself answered after the job: it is on paper.
        if (!id && spooler_.confirms_printed(printer)) {
            row.state = ReceiptState::Printed;
            change(job, ReceiptState::Printed, "");
        }
    } else if (!there) {
        spooler_.submit(out);
    }
    job.maybe_taken = false;
    if (receipt && job.settled) {
        Settled settled = std::move(job.settled);
        job.settled = nullptr;
        settled(row);
    }
}

SpoolQueue::Outcome SpoolQueue::send(Job& job, std::string& reason) noexcept {
    try {
        if (job.call) {
            job.call();
            return Outcome::Printed;
        }
        std::string printer = job.row.printer;
        if (!printer.empty()) {
            printer = installed_printer(spooler_.printers(), printer);
        } else if (std::optional<std::string> chosen = spooler_.default_printer()) {
            printer = *chosen;
        } else {
            throw PrinterError("Cannot print: the print spooler has no default printer; choose one in its settings");
        }
        if (job.step == Step::Ask) {
            const Outcome asked = ask(job, printer, reason);
            if (asked != Outcome::Printed) return asked;
        }
        while (job.step != Step::Done) {
            try {
                send_step(job, printer);
            } catch (const SpoolerUnavailable&) {
                throw;
            } catch (const Unconfirmable& e) {
                reason = e.what();
                return Outcome::Unconfirmed;
            } catch (const std::exception& e) {
                // The drawer kick is still sent when the receipt fails: the sale opens the drawer whatever the paper does.
                if (job.failure.empty()) job.failure = e.what();
            }
            const bool kick = job.step == Step::Receipt && !job.row.drawer_kick.empty();
            job.step = kick ? Step::Kick : Step::Done;
        }
        reason = job.failure;
        return job.failure.empty() ? Outcome::Printed : Outcome::Failed;
    } catch (const PrinterHeld& e) {
        reason = e.what();
        return Outcome::Held;
    } catch (const SpoolerUnavailable& e) {
        reason = e.what();
        return Outcome::Passing;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "Cannot print on " + printer_words(job.row.printer) + ": unknown error";
    }
    return Outcome::Failed;
}

std::vector<std::string> SpoolQueue::waiting_sales(const std::string& printer) const {
    std::vector<std::string> sales;
    for (const JobPtr& job : jobs_)
        if (!job->call && (job->bytes_shed || !job->row.job.empty()) && job->row.printer == printer) sales.push_back(job->row.kode);
    return sales;
}

// A row that left the queue: its state, its `settled`, and what the cashier is told.
void SpoolQueue::end(Job& job, Outcome outcome, const std::string& reason, bool tell,
                     std::unique_lock<std::mutex>& lock) {
    if (job.call) {
        if (outcome != Outcome::Printed) report(lock, {reason, "", false});
        return;
    }
    JournalReceipt& row = job.row;
    const bool taken = row.state == ReceiptState::AtSpooler;
    // Not asked for, or not answered: whether it printed stays open.
    if (job.step == Step::Ask && (outcome == Outcome::Passing || outcome == Outcome::Failed)) outcome = Outcome::Unconfirmed;
    const std::string sale = row.kode.empty() ? "" : sale_of(row);
    QueueNotice notice{"", row.kode, !taken};
    if (outcome == Outcome::Printed) {
        // A drawer kick alone is done once the spooler has it.
        if (row.job.empty()) {
            row.state = ReceiptState::Printed;
            change(job, ReceiptState::Printed, "");
        }
    } else if (outcome == Outcome::Unconfirmed) {
        const bool earlier = job.step == Step::Ask;  // left by the run before
        std::string why = "the spooler cannot say whether it printed";
        if (!reason.empty()) why = earlier ? "whether it printed could not be asked (" + reason + ")" : reason;
        row.state = ReceiptState::Unconfirmed;
        change(job, ReceiptState::Unconfirmed, why);
        notice = {"The receipt of " + sale_of(row) +
                      (earlier ? " was with the spooler when the station stopped, and " : " may be with the spooler: ") +
                      why + "; print it again if it did not print",
                  row.kode, true};
    } else if (outcome == Outcome::Passing) {
        const std::string said = given_up(row.printer, reason, retry_.give_up_after, sale);
        if (!taken) {
            row.state = ReceiptState::GivenUp;
            change(job, ReceiptState::GivenUp, said);
        }
        notice.message = said;
    } else if (outcome == Outcome::Failed) {
        if (!taken) {
            row.state = ReceiptState::Failed;
            change(job, ReceiptState::Failed, reason);
        }
        notice.message = failed(reason, sale);
    }
    if (job.settled) {
        Settled settled = std::move(job.settled);
        job.settled = nullptr;
        lock.unlock();
        settled(row);
        lock.lock();
    }
    if (tell && !notice.message.empty()) report(lock, std::move(notice));
}

void SpoolQueue::run() {
    if (journal_) recover();
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds wait = retry_.first_wait;
    std::string sale_failed;  // the sale whose receipt was not printed last
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        // Only this thread removes jobs, so the first one stays put while unlocked.
        const JobPtr job = jobs_.front();
        sending_ = true;
        const bool shed = job->bytes_shed;
        lock.unlock();
        std::string reason;
        const auto tried = std::chrono::steady_clock::now();
        const Outcome outcome = shed && !take_bytes_back(*job, reason) ? Outcome::Failed : send(*job, reason);
        const auto now = std::chrono::steady_clock::now();
        if (outcome == Outcome::Passing && !job->deadline) job->deadline = now + retry_.give_up_after;
        if (outcome == Outcome::Held) {
            // The printer says why: its receipts wait however long it lasts.
            lock.lock();
            sending_ = false;
            changed_.notify_all();
            // Refused before any of it was sent: nothing to ask the spooler for.
            if (held_said_ != reason) {
                held_said_ = reason;
                report(lock, {held(reason, waiting_sales(job->row.printer)), "", false});
            }
            // Every held_wait from the last ask's start, however long that ask took.
            changed_.wait_until(lock, tried + retry_.held_wait, [this] { return stopping_; });
            continue;
        }
        if (!held_said_.empty() && outcome != Outcome::Passing) {
            const std::string printer = job->row.printer;
            lock.lock();
            held_said_.clear();
            report(lock, {ready_again(printer), "", false});
            lock.unlock();
        }
        lock.lock();
        sending_ = false;
        changed_.notify_all();
        if (outcome == Outcome::Passing && now < *job->deadline) {
            // The fault may have come after the spooler took the job.
            job->maybe_taken = true;
            // Said once while it lasts, however many jobs it holds up.
            if (fault_said_ != reason) {
                fault_said_ = reason;
                report(lock, {waiting(reason), "", false});
            }
            changed_.wait_for(lock, wait, [this] { return stopping_; });
            wait = std::min(wait * 2, retry_.longest_wait);
            continue;
        }
        jobs_.pop_front();
        job->queued = false;
        ++left_;
        wait = retry_.first_wait;
        // The outage is over once every job it held up has gone.
        if (jobs_.empty()) fault_said_.clear();
        changed_.notify_all();
        const JournalReceipt& row = job->row;
        const bool receipt = !job->call && !row.job.empty();
        const bool failing = outcome != Outcome::Printed && outcome != Outcome::Ended;
        // A sale's fault is said once, not again for the drawer kick of its own.
        const bool said_for_sale = !receipt && !job->call && !row.kode.empty() && row.kode == sale_failed;
        if (!job->call) sale_failed = receipt && failing ? row.kode : std::string();
        end(*job, outcome, reason, !(said_for_sale && failing), lock);
    }
}

}  // namespace nt
