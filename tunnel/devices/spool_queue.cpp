#include "tunnel/devices/spool_queue.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "tunnel/devices/local_time_text.h"
#include "tunnel/devices/spool_file.h"

namespace nt {
namespace {

std::string duration_text(std::chrono::milliseconds d) {
    using namespace std::chrono;
    if (d >= minutes(1) && d % minutes(1) == milliseconds(0)) {
        const auto n = duration_cast<minutes>(d).count();
        return std::to_string(n) + (n == 1 ? " minute" : " minutes");
    }
    if (d >= seconds(1)) return std::to_string(duration_cast<seconds>(d).count()) + " s";
    return std::to_string(d.count()) + " ms";
}

long long wall_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// File names sort in the order the jobs were queued: this run's start, then the job's number.
std::string run_prefix(long long started_ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%016lld-", started_ms);
    return text;
}

std::string file_name(long long started_ms, uint64_t sequence) {
    char text[24];
    std::snprintf(text, sizeof text, "%010llu.job", static_cast<unsigned long long>(sequence));
    return run_prefix(started_ms) + text;
}

std::string printer_words(const std::string& printer) {
    return printer.empty() ? "the default printer" : "\"" + printer + "\"";
}

// What the cashier needs to print a lost receipt again: the sale and when.
std::string sale_text(const std::string& kode, long long time_ms, const std::string& printer) {
    const std::string sale = kode.empty() ? "a sale without a code" : "sale \"" + kode + "\"";
    return sale + " (" + local_time_text(time_ms) + ", printer " + printer_words(printer) + ")";
}

std::string too_old_message(const std::vector<std::string>& sales) {
    if (sales.size() == 1) {
        return "The receipt of " + sales[0] +
               " was not printed before the station stopped and is too old to print now; print it again";
    }
    std::string list;
    for (const auto& sale : sales) list += (list.empty() ? "" : "; ") + sale;
    return "The receipts of " + std::to_string(sales.size()) +
           " sales were not printed before the station stopped and are too old to print now; print them "
           "again: " + list;
}

}  // namespace

SpoolQueue::SpoolQueue(std::unique_ptr<PrinterSpooler> spooler, SpoolRetry retry)
    : spooler_(std::move(spooler)), retry_(retry), started_ms_(wall_clock_ms()), recovered_(true) {
    thread_ = std::thread([this] { run(); });
}

SpoolQueue::SpoolQueue(std::unique_ptr<PrinterSpooler> spooler, SpoolDisk disk, SpoolRetry retry)
    : spooler_(std::move(spooler)),
      retry_(retry),
      started_ms_(wall_clock_ms()),
      folder_(SpoolFolder(std::move(disk.folder))),
      name_prefix_(disk.station_id + "-" + std::to_string(started_ms_) + "-") {
    writer_ = std::thread([this] { write_jobs(); });
    thread_ = std::thread([this] { run(); });
}

SpoolQueue::~SpoolQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (writer_.joinable()) writer_.join();
}

void SpoolQueue::set_reporter(Reporter reporter) {
    std::unique_lock lock(mutex_);
    reporter_ = std::move(reporter);
    if (!reporter_) return;
    std::vector<std::string> unsaid;
    unsaid.swap(unsaid_);
    for (const auto& message : unsaid) report(lock, message);
}

void SpoolQueue::submit(std::string printer, std::string bytes, std::string kode) {
    auto job = std::make_shared<Job>();
    job->printer = std::move(printer);
    job->bytes = std::move(bytes);
    job->kode = std::move(kode);
    job->time_ms = wall_clock_ms();
    job->deadline = std::chrono::steady_clock::now() + retry_.give_up_after;
    {
        std::lock_guard lock(mutex_);
        job->sequence = ++submitted_;
        if (folder_) {
            job->name = name_prefix_ + std::to_string(job->sequence);
            job->file = file_name(started_ms_, job->sequence);
            job->disk = Disk::Unsaved;
            unsaved_.push_back(job);
        } else {
            kept_ = submitted_;  // memory is all there is
        }
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

// Memory only: a call cannot be kept on disk, and is not asked for again.
void SpoolQueue::call_in_turn(std::function<void()> call) {
    auto job = std::make_shared<Job>();
    job->call = std::move(call);
    job->deadline = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void SpoolQueue::after_kept(Kept kept) {
    std::unique_lock lock(mutex_);
    if (waiters_.empty() && kept_ >= submitted_) {
        // Taken before the lock is let go: a writer running earlier ones holds it.
        std::lock_guard order(kept_order_);
        lock.unlock();
        kept();
        return;
    }
    waiters_.push_back({submitted_, std::move(kept)});
}

void SpoolQueue::forget_kept_waiters() {
    std::lock_guard lock(mutex_);
    waiters_.clear();
    // Waits for those running now.
    std::lock_guard order(kept_order_);
}

bool SpoolQueue::wait_until_empty(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return recovered_ && jobs_.empty(); });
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

uint64_t SpoolQueue::flush_count() const {
    std::lock_guard lock(mutex_);
    return flushes_;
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

void SpoolQueue::write_jobs() {
    std::string failure;
    try {
        folder_->make();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!failure.empty() && !disk_failure_said_) {
            disk_failure_said_ = true;
            report(lock, "Receipts cannot be kept on disk (" + failure +
                             "); they are printed from memory and are lost if the station stops before they print");
        }
        changed_.wait(lock, [this] { return stopping_ || !unsaved_.empty(); });
        if (stopping_) return;
        std::vector<JobPtr> batch(unsaved_.begin(), unsaved_.end());
        unsaved_.clear();
        std::vector<JobPtr> writing;
        for (const JobPtr& job : batch) {
            if (job->done) continue;  // printed already: nothing to keep
            job->disk = Disk::Saving;
            writing.push_back(job);
        }
        lock.unlock();
        // What a job holds besides its state does not change once queued.
        std::vector<SpoolFolder::File> files;
        for (const JobPtr& job : writing) {
            files.push_back({job->file, encode_spool_file({job->printer, job->kode, job->time_ms, job->sequence,
                                                           job->name, job->bytes})});
        }
        failure.clear();
        if (!files.empty()) {
            try {
                folder_->write(files);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        lock.lock();
        if (!files.empty()) ++flushes_;
        if (!files.empty() && failure.empty()) disk_failure_said_ = false;
        std::vector<std::string> printed_meanwhile;
        for (const JobPtr& job : writing) {
            job->disk = failure.empty() ? Disk::Saved : Disk::MemoryOnly;
            if (job->done && job->disk == Disk::Saved) printed_meanwhile.push_back(job->file);
        }
        kept_ = batch.back()->sequence;
        std::vector<Kept> ready;
        while (!waiters_.empty() && waiters_.front().after <= kept_) {
            ready.push_back(std::move(waiters_.front().kept));
            waiters_.pop_front();
        }
        changed_.notify_all();
        {
            std::lock_guard order(kept_order_);
            lock.unlock();
            for (Kept& kept : ready) kept();
        }
        for (const auto& file : printed_meanwhile) folder_->remove(file);
        lock.lock();
    }
}

void SpoolQueue::recover() {
    std::vector<std::string> names;
    std::vector<std::string> trouble;
    try {
        names = folder_->list();
    } catch (const std::exception& e) {
        trouble.push_back(std::string("Receipts left by an earlier run cannot be looked for: ") + e.what());
    }
    const std::string own = run_prefix(started_ms_);
    const long long now_ms = wall_clock_ms();
    const auto now = std::chrono::steady_clock::now();
    std::vector<JobPtr> fresh;
    std::vector<std::string> too_old;
    std::set<std::string> sales_said;
    bool can_ask = true;
    for (const std::string& name : names) {
        if (name.starts_with(own)) continue;  // queued by this run meanwhile
        SpooledJob kept;
        try {
            kept = decode_spool_file(folder_->read(name));
        } catch (const std::exception& e) {
            folder_->set_aside(name);
            trouble.push_back("A receipt left by an earlier run cannot be read and was not printed (" + name + ": " +
                              e.what() + "); the file is kept beside as " + name + ".damaged in " +
                              folder_->path());
            continue;
        }
        const std::chrono::milliseconds age{std::max(0LL, now_ms - kept.time_ms)};
        if (age < retry_.give_up_after) {
            auto job = std::make_shared<Job>();
            job->printer = std::move(kept.printer);
            job->bytes = std::move(kept.bytes);
            job->kode = std::move(kept.kode);
            job->time_ms = kept.time_ms;
            job->name = std::move(kept.job_name);
            job->file = name;
            job->deadline = now + (retry_.give_up_after - age);
            // The run may have ended between sending it and removing the file.
            job->maybe_taken = true;
            job->disk = Disk::Saved;
            fresh.push_back(std::move(job));
            continue;
        }
        // Too old to print now, unless it did print just before the stop.
        bool printed = false;
        if (can_ask && !kept.job_name.empty()) {
            try {
                printed = spooler_->holds_job(kept.printer, kept.job_name).value_or(false);
            } catch (const std::exception&) {
                can_ask = false;  // down: each further question would wait as long
            }
        }
        if (!printed && sales_said.insert(kept.kode).second) too_old.push_back(sale_text(kept.kode, kept.time_ms, kept.printer));
        folder_->remove(name);
    }
    std::unique_lock lock(mutex_);
    jobs_.insert(jobs_.begin(), fresh.begin(), fresh.end());
    recovered_ = true;
    changed_.notify_all();
    if (!too_old.empty()) report(lock, too_old_message(too_old));
    for (const auto& message : trouble) report(lock, message);
}

SpoolQueue::Outcome SpoolQueue::send(Job& job, std::string& reason) noexcept {
    try {
        if (job.call) {
            job.call();
            return Outcome::Printed;
        }
        if (!job.printer.empty()) {
            spooler_->select(job.printer);
        } else if (std::optional<std::string> printer = spooler_->default_printer()) {
            spooler_->select(*printer);
        } else {
            throw PrinterError("Cannot print: the print spooler has no default printer; choose one in its settings");
        }
        // Sent before, and the answer never came: it may be there already.
        if (job.maybe_taken && !job.name.empty() &&
            spooler_->holds_job(spooler_->current(), job.name).value_or(false)) {
            return Outcome::Printed;
        }
        spooler_->set_job_name(job.name);
        spooler_->set_job_sale(job.kode);
        RawJob raw(*spooler_);
        raw.write(job.bytes);
        raw.end();
        return Outcome::Printed;
    } catch (const SpoolerUnavailable& e) {
        reason = e.what();
        return Outcome::Passing;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "Cannot print on " + printer_words(job.printer) + ": unknown error";
    }
    return Outcome::Failed;
}

// A job leaves the queue: its file goes, or the writer removes it once written.
void SpoolQueue::settle(const JobPtr& job) {
    job->done = true;
    if (job->disk == Disk::Saved) folder_->remove(job->file);
}

void SpoolQueue::run() {
    if (folder_) recover();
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
        lock.lock();
        sending_ = false;
        changed_.notify_all();
        if (outcome == Outcome::Passing && std::chrono::steady_clock::now() < job->deadline) {
            // The fault may have come after the spooler took the job.
            job->maybe_taken = true;
            if (!waiting_said_) {
                waiting_said_ = true;
                report(lock, reason + "; the receipt is kept and printed when the spooler takes jobs again");
            }
            changed_.wait_for(lock, wait, [this] { return stopping_; });
            wait = std::min(wait * 2, retry_.longest_wait);
            continue;
        }
        jobs_.pop_front();
        ++left_;
        settle(job);
        wait = retry_.first_wait;
        if (outcome == Outcome::Printed) waiting_said_ = false;
        changed_.notify_all();
        // The sale is named where there is one, so the cashier can print it again.
        const std::string sale =
            job->kode.empty() ? "" : "; it was " + sale_text(job->kode, job->time_ms, job->printer);
        if (outcome == Outcome::Passing) {
            report(lock, "A receipt for " + printer_words(job->printer) + " was not printed: " + reason +
                             " (tried for " + duration_text(retry_.give_up_after) + ")" + sale);
        } else if (outcome == Outcome::Failed) {
            report(lock, reason + sale);
        }
        if (jobs_.empty()) waiting_said_ = false;
    }
}

}  // namespace nt
