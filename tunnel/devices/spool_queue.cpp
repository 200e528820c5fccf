#include "tunnel/devices/spool_queue.h"

#include <algorithm>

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

std::string printer_words(const std::string& printer) {
    return printer.empty() ? "the default printer" : "\"" + printer + "\"";
}

}  // namespace

SpoolQueue::SpoolQueue(std::unique_ptr<PrinterSpooler> spooler, SpoolRetry retry)
    : spooler_(std::move(spooler)), retry_(retry), thread_([this] { run(); }) {}

SpoolQueue::~SpoolQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SpoolQueue::set_reporter(Reporter reporter) {
    std::lock_guard lock(mutex_);
    reporter_ = std::move(reporter);
}

void SpoolQueue::submit(std::string printer, std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(
            {std::move(printer), std::move(bytes), std::chrono::steady_clock::now() + retry_.give_up_after, {}});
    }
    changed_.notify_all();
}

void SpoolQueue::call_in_turn(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({{}, {}, std::chrono::steady_clock::now(), std::move(call)});
    }
    changed_.notify_all();
}

bool SpoolQueue::wait_until_empty(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return jobs_.empty(); });
}

SpoolQueue::Outcome SpoolQueue::send(const Job& job, std::string& reason) noexcept {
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

// The reporter runs without the lock: it may post to another thread that
// is itself submitting.
void SpoolQueue::report(std::unique_lock<std::mutex>& lock, const std::string& message) {
    Reporter reporter = reporter_;
    lock.unlock();
    if (reporter) reporter(message);
    lock.lock();
}

void SpoolQueue::run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds wait = retry_.first_wait;
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        // Only this thread removes jobs, so the first one stays put while unlocked.
        const Job& job = jobs_.front();
        lock.unlock();
        std::string reason;
        const Outcome outcome = send(job, reason);
        lock.lock();
        if (outcome == Outcome::Passing && std::chrono::steady_clock::now() < job.deadline) {
            if (!waiting_said_) {
                waiting_said_ = true;
                report(lock, reason + "; the receipt is kept and printed when the spooler takes jobs again");
            }
            changed_.wait_for(lock, wait, [this] { return stopping_; });
            wait = std::min(wait * 2, retry_.longest_wait);
            continue;
        }
        const std::string printer = job.printer;
        jobs_.pop_front();
        wait = retry_.first_wait;
        if (outcome == Outcome::Printed) waiting_said_ = false;
        changed_.notify_all();
        if (outcome == Outcome::Passing) {
            report(lock, "A receipt for " + printer_words(printer) + " was not printed: " + reason + " (tried for " +
                             duration_text(retry_.give_up_after) + ")");
        } else if (outcome == Outcome::Failed) {
            report(lock, reason);
        }
        if (jobs_.empty()) waiting_said_ = false;
    }
}

}  // namespace nt
