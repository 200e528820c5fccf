/*
 * Follows print jobs and their printers on a thread of its own and tells a reporter when a job
 * ends or a printer's trouble changes. follow() adds the job and its printer under the mutex and
 * wakes run(), which calls round() after each poll interval. A round copies what is followed, asks
 * the scheduler with the mutex released, then compares the answers with the remembered state and
 * reports the differences. When neither trouble nor jobs remain, the thread sleeps until the next
 * follow() or the destructor.
 */
#include "tunnel/devices/cups_watch.h"

#include <algorithm>
#include <optional>

#include "tunnel/devices/cups_requests.h"
#include "tunnel/devices/spooler_words.h"

namespace nt {
namespace {

using namespace cups;

std::vector<std::string> strings(ipp_t* answer, const char* name) {
    std::vector<std::string> values;
    // IPP_TAG_ZERO matches the attribute whatever its value type; values that are not text give a
    // null string and are skipped. A missing attribute gives an empty list.
    if (ipp_attribute_t* a = ippFindAttribute(answer, name, IPP_TAG_ZERO)) {
        for (int i = 0; i < ippGetCount(a); ++i) {
            const char* value = ippGetString(a, i, nullptr);
            if (value) values.emplace_back(value);
        }
    }
    return values;
}

std::string text(ipp_t* answer, const char* name) {
    const std::vector<std::string> values = strings(answer, name);
    return values.empty() ? std::string() : values.front();
}

// None when the scheduler cannot say just now.
std::optional<PrinterReport> ask_printer(http_t* http, const std::string& printer, std::chrono::milliseconds timeout) {
    static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-state-message",
                                         "printer-is-accepting-jobs"};
    const QueueAddress queue = queue_address(printer);
    IppMessage request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queue.uri.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // The count 4 must match the entries of `wanted`.
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    const IppMessage answer = exchange(http, request.get(), queue.resource, {}, timeout);
    if (!successful(answer.get())) return std::nullopt;
    PrinterReport report;
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM))
        report.state = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        report.accepting_jobs = ippGetBoolean(a, 0) != 0;
    report.reasons = strings(answer.get(), "printer-state-reasons");
    report.message = text(answer.get(), "printer-state-message");
    return report;
}

std::optional<JobReport> ask_job(http_t* http, int job_id, std::chrono::milliseconds timeout) {
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    IppMessage request(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES));
    // The URI names the scheduler as a whole, not a queue; the job-id beside it picks the job.
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    const IppMessage answer = exchange(http, request.get(), "/jobs/", {}, timeout);
    // A job the scheduler no longer knows (its history was cleared) is not followed further.
    if (ippGetStatusCode(answer.get()) == IPP_STATUS_ERROR_NOT_FOUND) return JobReport{9, {}, {}};
    // Other failures give no report, so the job stays followed and is asked about again next
    // round.
    if (!successful(answer.get())) return std::nullopt;
    JobReport report;
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM)) report.state = ippGetInteger(a, 0);
    report.reasons = strings(answer.get(), "job-state-reasons");
    report.printer_message = text(answer.get(), "job-printer-state-message");
    return report;
}

}  // namespace

// The thread starts during initialization and uses the mutex, the condition and the maps at once,
// so thread_ must be declared after all of them.
CupsWatch::CupsWatch(std::chrono::milliseconds poll, std::chrono::milliseconds timeout,
                     std::chrono::milliseconds stall_after)
    : poll_(poll), timeout_(timeout), stall_after_(stall_after), thread_([this] { run(); }) {}

// The flag is set under the mutex so that run() cannot miss it between its check and its wait. The
// join waits for a round under way, including its questions to the scheduler, so the watch must
// not be destroyed from within a reporter, which runs on that very thread.
CupsWatch::~CupsWatch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void CupsWatch::set_reporter(Reporter reporter) {
    std::lock_guard lock(mutex_);
    reporter_ = std::move(reporter);
}

void CupsWatch::follow(const std::string& printer, int job_id, const std::string& receipt) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({printer, job_id, receipt});
        // trouble_ is also the list of printers to ask. An entry already there keeps its text, so
        // a fault already told is not told again because another job arrived.
        trouble_.try_emplace(printer);
    }
    changed_.notify_all();
}

void CupsWatch::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The first wait has no time limit and lasts while no printer is followed. The second runs
        // its full interval unless the watch is stopping: a follow() wakes it, but its condition
        // stays false and it sleeps on.
        changed_.wait(lock, [this] { return stopping_ || !trouble_.empty(); });
        // A round a while after the job was taken: most have printed by then.
        changed_.wait_for(lock, poll_, [this] { return stopping_; });
        if (!stopping_) round(lock);
    }
}

// One question per printer and per job followed, asked without the lock.
void CupsWatch::round(std::unique_lock<std::mutex>& lock) {
    // Copies, because follow() may change the originals while the lock is released; what it adds
    // meanwhile waits for the next round. The lock is held on entry and again on return.
    const std::vector<Job> jobs = jobs_;
    std::vector<std::string> printers;
    for (const auto& [printer, trouble] : trouble_) printers.push_back(printer);
    lock.unlock();

    std::map<std::string, std::optional<PrinterReport>> printer_reports;
    std::map<int, std::optional<JobReport>> job_reports;
    try {
        Connection http = connect_to_scheduler(timeout_);
        // If the connection fails midway, the answers already gathered are still used below, and
        // whatever was not reached is passed over until the next round.
        for (const std::string& printer : printers) printer_reports[printer] = ask_printer(http.get(), printer, timeout_);
        for (const Job& job : jobs) job_reports[job.id] = ask_job(http.get(), job.id, timeout_);
    } catch (const PrinterError&) {
        // Not answered this round: the print queue says why jobs wait.
    }
    lock.lock();

    for (const Job& job : jobs) {
        const auto found = job_reports.find(job.id);
        if (found == job_reports.end() || !found->second || !job_finished(*found->second)) continue;
        // Removed before reporting, since report() releases the lock. The loop walks the copy, so
        // changes to jobs_ do not disturb it. A job that ended without a failure is reported too,
        // with an empty text.
        std::erase_if(jobs_, [&](const Job& j) { return j.id == job.id; });
        const auto failure = job_failure(job.printer, job.name, *found->second);
        report(lock, {job.printer, job.name, failure.value_or(""), false});
    }
    const auto now = std::chrono::steady_clock::now();
    for (auto& [printer, answer] : printer_reports) {
        if (!answer) continue;
        // A printer switched off leaves the queue printing the same job,
        // its backend trying again and saying why, with no reason given.
        Busy& busy = busy_[printer];
        // Another state or a new message restarts the clock. With a limit of 15 s, a queue whose
        // message changed at 100 s and then stays the same is not stalled at 114 s but is at 115
        // s.
        if (answer->state != 4 || answer->message != busy.message) busy = {answer->message, now};
        answer->stalled = answer->state == 4 && now - busy.since >= stall_after_;
        const std::string trouble = printer_trouble(printer, *answer);
        std::string& said = trouble_[printer];
        // Only changes are told: a fault appearing gives its text, the same fault next round gives
        // nothing, and its end gives an empty text. The new text is stored before report()
        // releases the lock.
        if (trouble != said) {
            const bool was_fault = !said.empty();
            said = trouble;
            if (!trouble.empty() || was_fault) report(lock, {printer, "", trouble, answer->state == 5});
        }
    }
    // A printer at ease with nothing left to follow is asked no more.
    std::erase_if(trouble_, [&](const auto& entry) {
        // Looks at jobs_ itself and not the round's copy, so a job added during the round keeps
        // its printer followed.
        const bool done = entry.second.empty() && std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
            return j.printer == entry.first;
        });
        // Dropped along with the printer, so an old message and time do not count against a later
        // job.
        if (done) busy_.erase(entry.first);
        return done;
    });
}

void CupsWatch::report(std::unique_lock<std::mutex>& lock, const SpoolerNotice& notice) {
    // The reporter is copied under the lock and called without it, so it may itself call follow()
    // or set_reporter() without deadlock. With no reporter set, the notice is dropped and not kept
    // for later.
    Reporter reporter = reporter_;
    if (!reporter) return;
    lock.unlock();
    reporter(notice);
    lock.lock();
}

}  // namespace nt
