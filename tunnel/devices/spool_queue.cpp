#include "tunnel/devices/spool_queue.h"

#include <algorithm>
#include <set>

#include "tunnel/devices/spool_folder_store.h"
#include "tunnel/devices/spooler_words.h"

namespace nt {
namespace {

using namespace queue_words;

long long wall_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

SpoolQueue::SpoolQueue(PrinterSpooler& spooler, SpoolRetry retry)
    : spooler_(spooler),
      retry_(retry),
      started_ms_(wall_clock_ms()),
      recovered_(true),
      keeper_(nullptr, [this](const std::string& message) { say(message); }) {
    thread_ = std::thread([this] { run(); });
}

SpoolQueue::SpoolQueue(PrinterSpooler& spooler, SpoolDisk disk, SpoolRetry retry)
    : SpoolQueue(spooler, std::make_unique<SpoolFolderStore>(std::move(disk.folder)), disk.station_id, retry) {}

SpoolQueue::SpoolQueue(PrinterSpooler& spooler, std::unique_ptr<JobStore> store, const std::string& station_id,
                       SpoolRetry retry)
    : spooler_(spooler),
      retry_(retry),
      started_ms_(wall_clock_ms()),
      name_prefix_(station_id + "-" + std::to_string(started_ms_) + "-"),
      keeper_(std::move(store), [this](const std::string& message) { say(message); }) {
    thread_ = std::thread([this] { run(); });
}

SpoolQueue::~SpoolQueue() {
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
    std::vector<std::string> unsaid;
    unsaid.swap(unsaid_);
    for (const auto& message : unsaid) report(lock, message);
}

void SpoolQueue::submit(PrinterJob printer_job) {
    if (printer_job.bytes.empty()) return;  // the spooler is not troubled with it
    auto job = std::make_shared<Job>();
    job->stored.job = std::move(printer_job);
    job->stored.time_ms = wall_clock_ms();
    {
        std::lock_guard lock(mutex_);
        job->stored.sequence = ++submitted_;
        if (JobStore* store = keeper_.store()) {
            job->stored.job.name = name_prefix_ + std::to_string(job->stored.sequence);
            job->stored.key = store->key_of(started_ms_, job->stored.sequence);
        }
        // Given to the keeper under the lock, so that the disk sees the jobs in their order.
        keeper_.keep(job->stored);
        job->kept = true;
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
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
    return changed_.wait_for(lock, limit, [this] { return recovered_ && jobs_.empty(); });
}

void SpoolQueue::say(const std::string& message) {
    std::unique_lock lock(mutex_);
    report(lock, message);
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
void SpoolQueue::report(std::unique_lock<std::mutex>& lock, const std::string& message) {
    Reporter reporter = reporter_;
    if (!reporter) {
        unsaid_.push_back(message);
        return;
    }
    lock.unlock();
    reporter(message);
    lock.lock();
}

void SpoolQueue::recover() {
    JobStore::Earlier earlier = keeper_.store()->left_earlier(started_ms_);
    const long long now_ms = wall_clock_ms();
    std::vector<JobPtr> fresh;
    std::vector<std::string> too_old;
    std::set<std::string> sales_said;
    bool can_ask = true;
    std::string previous_sale;
    for (StoredJob& kept : earlier.jobs) {
        // The kind is not kept on disk: after a sale's receipt comes its drawer kick.
        if (!kept.job.kode.empty() && kept.job.kode == previous_sale) kept.job.kind = JobKind::DrawerKick;
        previous_sale = kept.job.kode;
        const std::chrono::milliseconds age{std::max(0LL, now_ms - kept.time_ms)};
        if (age < retry_.give_up_after) {
            auto job = std::make_shared<Job>();
            job->stored = std::move(kept);
            // The run may have ended between sending it and forgetting it.
            job->maybe_taken = true;
            fresh.push_back(std::move(job));
            continue;
        }
        // Too old to print now, unless it did print just before the stop.
        bool printed = false;
        const PrinterJob& left = kept.job;
        if (can_ask && !left.name.empty()) {
            try {
                printed = spooler_.holds_job(left.printer, left.name).value_or(false);
            } catch (const std::exception&) {
                can_ask = false;  // down: each further question would wait as long
            }
        }
        if (!printed && sales_said.insert(left.kode).second)
            too_old.push_back(sale_text(left.kode, kept.time_ms, left.printer));
        keeper_.store()->forget(kept.key);
    }
    std::unique_lock lock(mutex_);
    jobs_.insert(jobs_.begin(), fresh.begin(), fresh.end());
    recovered_ = true;
    changed_.notify_all();
    if (!too_old.empty()) report(lock, queue_words::too_old(too_old));
    for (const auto& message : earlier.trouble) report(lock, message);
}

SpoolQueue::Outcome SpoolQueue::send(Job& job, std::string& reason) noexcept {
    try {
        if (job.call) {
            job.call();
            return Outcome::Printed;
        }
        PrinterJob out = job.stored.job;
        if (!out.printer.empty()) {
            out.printer = installed_printer(spooler_.printers(), out.printer);
        } else if (std::optional<std::string> printer = spooler_.default_printer()) {
            out.printer = *printer;
        } else {
            throw PrinterError("Cannot print: the print spooler has no default printer; choose one in its settings");
        }
        // Sent before, and the answer never came: it may be there already.
        if (job.maybe_taken && !out.name.empty() && spooler_.holds_job(out.printer, out.name).value_or(false)) {
            return Outcome::Printed;
        }
        const std::optional<int> id = spooler_.submit(out);
        // A sale is followed to the paper by its receipt alone.
        if (watch_ && id && out.kind == JobKind::Receipt)
            watch_->follow(out.printer, *id, out.kode.empty() ? out.name : out.kode);
        return Outcome::Printed;
    } catch (const SpoolerUnavailable& e) {
        reason = e.what();
        return Outcome::Passing;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "Cannot print on " + printer_words(job.stored.job.printer) + ": unknown error";
    }
    return Outcome::Failed;
}

void SpoolQueue::settle(const Job& job) {
    if (job.stored.key.empty()) return;
    // A job an earlier run left is in the store already, not the keeper's.
    if (job.kept) keeper_.settled(job.stored.key);
    else keeper_.store()->forget(job.stored.key);
}

void SpoolQueue::run() {
    if (keeper_.store()) recover();
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds wait = retry_.first_wait;
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        // Only this thread removes jobs, so the first one stays put while unlocked.
        const JobPtr job = jobs_.front();
        sending_ = true;
        lock.unlock();
        std::string reason;
        const Outcome outcome = send(*job, reason);
        const auto now = std::chrono::steady_clock::now();
        if (outcome == Outcome::Passing && !job->deadline) job->deadline = now + retry_.give_up_after;
        lock.lock();
        sending_ = false;
        changed_.notify_all();
        if (outcome == Outcome::Passing && now < *job->deadline) {
            // The fault may have come after the spooler took the job.
            job->maybe_taken = true;
            // Said once while it lasts, however many jobs it holds up.
            if (fault_said_ != reason) {
                fault_said_ = reason;
                report(lock, waiting(reason));
            }
            changed_.wait_for(lock, wait, [this] { return stopping_; });
            wait = std::min(wait * 2, retry_.longest_wait);
            continue;
        }
        jobs_.pop_front();
        ++left_;
        wait = retry_.first_wait;
        // The outage is over once every job it held up has gone.
        if (jobs_.empty()) fault_said_.clear();
        changed_.notify_all();
        lock.unlock();
        settle(*job);
        lock.lock();
        const PrinterJob& failed_job = job->stored.job;
        const bool receipt = failed_job.kind == JobKind::Receipt;
        if (outcome == Outcome::Printed) {
            if (receipt) sale_failed_.clear();
            continue;
        }
        // A sale's fault is said once, not again for its drawer kick.
        const bool said_for_sale = !receipt && !failed_job.kode.empty() && failed_job.kode == sale_failed_;
        sale_failed_ = receipt ? failed_job.kode : std::string();
        if (said_for_sale) continue;
        // The sale is named where there is one, so the cashier can print it again.
        const std::string sale =
            failed_job.kode.empty() ? "" : sale_text(failed_job.kode, job->stored.time_ms, failed_job.printer);
        if (outcome == Outcome::Passing) {
            report(lock, given_up(failed_job.printer, reason, retry_.give_up_after, sale));
        } else if (outcome == Outcome::Failed) {
            report(lock, failed(reason, sale));
        }
    }
}

}  // namespace nt
