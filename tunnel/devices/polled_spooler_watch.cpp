#include "tunnel/devices/polled_spooler_watch.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

constexpr std::chrono::seconds kHistoryUnknownWait{10};

}  // namespace

PolledSpoolerWatch::PolledSpoolerWatch(std::unique_ptr<SpoolerQuestions> questions, std::chrono::milliseconds poll,
                                       std::chrono::milliseconds stall_after)
    : questions_(std::move(questions)), poll_(poll), stall_after_(stall_after), thread_([this] { run(); }) {}

PolledSpoolerWatch::~PolledSpoolerWatch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PolledSpoolerWatch::set_reporter(Reporter reporter) {
    std::lock_guard lock(mutex_);
    reporter_ = std::move(reporter);
}

void PolledSpoolerWatch::follow(const std::string& printer, int job_id, const std::string& receipt) {
    follow_job({printer, job_id, receipt, "", false, {}});
}

void PolledSpoolerWatch::follow_job(FollowedJob job) {
    {
        std::lock_guard lock(mutex_);
        trouble_.try_emplace(job.printer);
        jobs_.push_back({std::move(job.printer), job.job_id, std::move(job.receipt), "", std::move(job.job_name),
                         std::move(job.ended), job.in_doubt});
    }
    changed_.notify_all();
}

namespace {

// Another job under the number: a scheduler that lost the job gave it again.
bool another_job(const std::string& expected, const JobReport& report) {
    return !expected.empty() && !report.gone && !report.job_name.empty() && report.job_name != expected;
}

}  // namespace

void PolledSpoolerWatch::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        changed_.wait(lock, [this] { return stopping_ || !trouble_.empty(); });
        // A round a while after the job was taken: most have printed by then.
        changed_.wait_for(lock, poll_, [this] { return stopping_.load(); });
        if (!stopping_) round(lock);
    }
}

// One question per printer and per job followed, asked without the lock.
void PolledSpoolerWatch::round(std::unique_lock<std::mutex>& lock) {
    // One job followed, though a scheduler that lost jobs gives their numbers again.
    const auto same = [](const Job& a, const Job& b) {
        return a.printer == b.printer && a.id == b.id && a.job_name == b.job_name;
    };
    const std::vector<Job> jobs = jobs_;
    std::vector<std::string> printers;
    for (const auto& [printer, trouble] : trouble_) printers.push_back(printer);
    lock.unlock();

    std::map<std::string, std::optional<PrinterReport>> printer_reports;
    std::map<std::pair<std::string, int>, std::optional<JobReport>> job_reports;
    bool history = false;
    try {
        const std::unique_ptr<SpoolerQuestions::Round> asking = questions_->begin_round();
        // At the end, a spooler slow to answer holds it up by one question at most.
        for (const std::string& printer : printers) {
            if (stopping_) break;
            printer_reports[printer] = asking->printer(printer);
        }
        for (const Job& job : jobs) {
            if (stopping_) break;
            job_reports[{job.printer, job.id}] = asking->job(job.printer, job.id);
        }
        for (const auto& [key, report] : job_reports)
            if (report && report->state == kJobCompleted && !report->gone) history = true;
        for (const Job& job : jobs) {
            const auto& report = job_reports[{job.printer, job.id}];
            if (stopping_ || history || history_seen_ || !job.ended || !report || !report->gone) continue;
            history = asking->keeps_history();
            break;
        }
    } catch (const PrinterError&) {
        // Not answered this round: the print queue says why jobs wait.
    }
    lock.lock();
    history_seen_ = history_seen_ || history;

    std::set<std::string> progressed;  // printers that finished a job this round
    for (const Job& job : jobs) {
        const auto found = job_reports.find({job.printer, job.id});
        if (found == job_reports.end() || !found->second) continue;
        const bool other = another_job(job.job_name, *found->second);
        if (!job_finished(*found->second) && !other) {
            // Held back to be tried again in a while: said once, not at every round.
            const std::string delay = job_delay(job.printer, job.name, *found->second).value_or("");
            const auto kept = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return same(j, job); });
            if (kept == jobs_.end() || kept->delay == delay) continue;
            kept->delay = delay;
            if (!delay.empty()) report(lock, {job.printer, job.name, delay, false});
            continue;
        }
        // Gone while it is not known whether the spooler keeps ended jobs (a
        // restart that lost them lists none): followed a while longer, until
        // a job completes or the time is up, so a lost one is not read as printed.
        if (job.ended && found->second->gone && !history_seen_) {
            const auto kept = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return same(j, job); });
            if (kept == jobs_.end()) continue;
            if (!kept->gone_since) kept->gone_since = std::chrono::steady_clock::now();
            if (std::chrono::steady_clock::now() - *kept->gone_since < kHistoryUnknownWait) continue;
        }
        // A job followed twice over is told once.
        if (std::erase_if(jobs_, [&](const Job& j) { return same(j, job); }) == 0) continue;
        progressed.insert(job.printer);
        if (job.ended && (other || (found->second->gone && history_seen_))) {
            // Lost by the spooler: the queue sends it again, and it is told once it prints.
            lock.unlock();
            job.ended({JobEnd::Kind::Lost, ""});
            lock.lock();
            continue;
        }
        if (job.ended && job.in_doubt && found->second->gone) {
            lock.unlock();
            job.ended({JobEnd::Kind::Unknown, "", false});
            lock.lock();
            continue;
        }
        const auto failure = job_failure(job.printer, job.name, *found->second);
        if (job.ended) {
            lock.unlock();
            job.ended(failure ? JobEnd{JobEnd::Kind::NotPrinted, *failure, false}
                              : JobEnd{JobEnd::Kind::Printed, "", !found->second->gone});
            lock.lock();
        }
        report(lock, {job.printer, job.name, failure.value_or(""), false});
    }
    const auto now = std::chrono::steady_clock::now();
    for (auto& [printer, answer] : printer_reports) {
        if (!answer) continue;
        // A printer switched off can leave its queue printing the same job,
        // trying again and saying why, with no reason given.
        Busy& busy = busy_[printer];
        const bool processing = answer->state == kPrinterProcessing;
        // A job that ended is progress, however alike the words: a printer
        // busy with one receipt after another prints.
        if (!processing || answer->message != busy.message || progressed.count(printer)) busy = {answer->message, now};
        answer->stalled = processing && now - busy.since >= stall_after_;
        const std::string trouble = printer_trouble(printer, *answer);
        std::string& said = trouble_[printer];
        if (trouble != said) {
            const bool was_fault = !said.empty();
            said = trouble;
            if (!trouble.empty() || was_fault) report(lock, {printer, "", trouble, answer->state == kPrinterStopped});
        }
    }
    // A printer at ease with nothing left to follow is asked no more.
    std::erase_if(trouble_, [&](const auto& entry) {
        const bool done = entry.second.empty() && std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
            return j.printer == entry.first;
        });
        if (done) busy_.erase(entry.first);
        return done;
    });
}

void PolledSpoolerWatch::report(std::unique_lock<std::mutex>& lock, const SpoolerNotice& notice) {
    Reporter reporter = reporter_;
    if (!reporter) return;
    lock.unlock();
    reporter(notice);
    lock.lock();
}

}  // namespace nt
