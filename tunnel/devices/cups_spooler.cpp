/*
 * Lists the scheduler's queues, finds the default one, restarts a stopped one, sends raw jobs and
 * asks after them, all through libcups. A call opens a connection, has a request answered over it
 * and turns the outcome into a value or an exception; no connection outlives the call. Where the
 * caller must choose between waiting and giving up, failures keep two kinds: SpoolerUnavailable
 * for what may pass, PrinterError for a lasting refusal. A job goes whole through submit, or
 * through submit_in_steps, which announces a number that find_job can ask about later.
 */
#include "tunnel/devices/cups_spooler.h"

#include <cups/cups.h>

#include "tunnel/devices/cups_requests.h"

namespace nt {

using namespace cups;

std::vector<std::string> CupsSpooler::printers() {
    // Declared outside the try so that it outlives the connection and the request, which are freed
    // when the block ends; the status is read after that.
    IppMessage answer;
    try {
        Connection http = connect_to_scheduler(timeout_);
        // CUPS-Get-Printers lists the scheduler's queues and classes, and
        // nothing found on the network: only queues can take a raw job.
        IppMessage request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-name");
        answer = exchange(http.get(), request.get(), "/", {}, timeout_);
    } catch (const SpoolerUnavailable& e) {
        // Both kinds are rethrown as what they were with only the words added, so a caller can
        // still tell a passing failure from a lasting one.
        throw SpoolerUnavailable(std::string("The printers cannot be listed: ") + e.what());
    } catch (const PrinterError& e) {
        throw PrinterError(std::string("The printers cannot be listed: ") + e.what());
    }
    // "Not found" is the answer of a scheduler without printers.
    if (ippGetStatusCode(answer.get()) == IPP_STATUS_ERROR_NOT_FOUND) return {};
    // Unlike in submit, the status is not sorted by passing_status here: a refusal to list counts
    // as passing whatever its code.
    if (!successful(answer.get())) {
        throw SpoolerUnavailable("Cannot list the printers of the print spooler (" + scheduler_name() +
                                 "): " + status_words(answer.get()));
    }
    std::vector<std::string> names;
    // ippFindNextAttribute goes on from where the last search in this answer stopped, so nothing
    // else may search the answer inside the loop.
    for (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(answer.get(), "printer-name", IPP_TAG_NAME)) {
        const char* name = ippGetString(a, 0, nullptr);
        if (name && *name) names.emplace_back(name);
    }
    return names;
}

std::optional<std::string> CupsSpooler::default_printer() {
    const std::string failed = "The default printer cannot be asked for: ";
    // Kept outside the try because cupsGetNamedDest below still needs the connection open.
    Connection http;
    try {
        http = connect_to_scheduler(timeout_);
    } catch (const SpoolerUnavailable& e) {
        throw SpoolerUnavailable(failed + e.what());
    } catch (const PrinterError& e) {
        throw PrinterError(failed + e.what());
    }
    // As `lp` picks it: LPDEST, PRINTER, lpoptions, then the scheduler.
    cups_dest_t* chosen = cupsGetNamedDest(http.get(), nullptr, nullptr);
    if (!chosen) {
        // "Not found" is a scheduler without a default; a request that got
        // no answer is a scheduler that went away meanwhile.
        const ipp_status_t status = cupsLastError();
        // The success codes end at IPP_STATUS_OK_EVENTS_COMPLETE, so no destination with a status
        // up to there means the asking worked and there is no default.
        if (status == IPP_STATUS_ERROR_NOT_FOUND || status <= IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
        if (status == IPP_STATUS_ERROR_INTERNAL || passing_status(status)) {
            throw SpoolerUnavailable(failed + cupsLastErrorString());
        }
        throw PrinterError(failed + cupsLastErrorString());
    }
    // An instance ("queue/instance") is a set of options on its queue.
    std::string name = chosen->name ? chosen->name : "";
    // This frees the destination's strings as well, so the name has to be copied first.
    cupsFreeDests(1, chosen);
    if (name.empty()) return std::nullopt;
    return name;
}

void CupsSpooler::resume_queue(const std::string& printer) {
    const std::string failed = "Cannot start the queue \"" + printer + "\" again: ";
    IppMessage answer;
    try {
        Connection http = connect_to_scheduler(timeout_);
        const QueueAddress queue = queue_address(printer);
        IppMessage request = queue_request(IPP_OP_RESUME_PRINTER, queue);
        // CUPS takes administrative requests at /admin/, not at the queue's own resource.
        answer = exchange(http.get(), request.get(), "/admin/", {}, timeout_);
    } catch (const PrinterError& e) {
        throw PrinterError(failed + e.what());
    }
    // An unsuccessful answer becomes a PrinterError whatever its code, without the passing_status
    // split that submit makes.
    if (!successful(answer.get())) {
        // Starting queues is the printer administrators' right (group lpadmin).
        throw PrinterError(failed + status_words(answer.get()) + "; as a printer administrator, run: cupsenable " +
                           printer);
    }
}

// Gives true when one of the listed jobs bears exactly this name, false when none does or the
// queue is unknown, and nothing when the scheduler refused for good, so that a refusal is not
// taken for a no.
std::optional<bool> CupsSpooler::holds_job(const std::string& printer, const std::string& job_name) {
    IppMessage answer;
    try {
        Connection http = connect_to_scheduler(timeout_);
        const QueueAddress queue = queue_address(printer);
        IppMessage request = queue_request(IPP_OP_GET_JOBS, queue);
        // Without "all" IPP lists only the jobs not yet completed, and one that has already
        // printed would look as if it had never been taken.
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        // Only this user's jobs: the names of others' may be hidden anyway.
        ippAddBoolean(request.get(), IPP_TAG_OPERATION, "my-jobs", 1);
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-name");
        answer = exchange(http.get(), request.get(), "/", {}, timeout_);
    } catch (const SpoolerUnavailable& e) {
        throw SpoolerUnavailable("Cannot ask \"" + printer + "\" for its jobs: " + e.what());
    } catch (const PrinterError& e) {
        throw PrinterError("Cannot ask \"" + printer + "\" for its jobs: " + e.what());
    }
    const ipp_status_t status = ippGetStatusCode(answer.get());
    // A queue that is not there holds no job; sending tells why.
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return false;
    if (!successful(answer.get())) {
        const std::string message = "Cannot ask \"" + printer + "\" for its jobs: " + status_words(answer.get());
        if (passing_status(status)) throw SpoolerUnavailable(message);
        return std::nullopt;
    }
    for (ipp_attribute_t* a = ippFindAttribute(answer.get(), "job-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(answer.get(), "job-name", IPP_TAG_NAME)) {
        const char* name = ippGetString(a, 0, nullptr);
        if (name && job_name == name) return true;
    }
    return false;
}

namespace {

// One request of a job's submission, its faults in the words of a print that failed.
IppMessage job_exchange(const std::string& failed, std::chrono::milliseconds timeout, const QueueAddress& queue,
                        IppMessage request, std::string_view document) {
    // Each request gets a connection of its own, so the steps of a submission do not rely on one
    // staying open between them. The request is owned here and freed on return; the document is
    // only viewed and must live until then. An answer that is returned is a successful one, so
    // callers need not check its status.
    IppMessage answer;
    try {
        Connection http = connect_to_scheduler(timeout);
        answer = exchange(http.get(), request.get(), queue.resource, document, timeout);
    } catch (const SpoolerUnavailable& e) {
        throw SpoolerUnavailable(failed + e.what());
    } catch (const PrinterError& e) {
        throw PrinterError(failed + e.what());
    }
    if (successful(answer.get())) return answer;
    const std::string message = failed + "the spooler did not accept the job: " + status_words(answer.get());
    if (passing_status(ippGetStatusCode(answer.get()))) throw SpoolerUnavailable(message);
    throw PrinterError(message);
}

// IPP can name a job by its printer's URI together with this number, so the number is added to a
// request already made for the queue.
void add_job_id(ipp_t* request, int job_id) {
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
}

}  // namespace

// If the scheduler numbers the job 42, Create-Job answers 42, created(42) runs, and only then does
// Send-Document carry the bytes with job-id 42. An empty job ends before all this, without a call
// to `created`.
std::optional<int> CupsSpooler::submit_in_steps(const PrinterJob& job, const std::function<void(int job_id)>& created) {
    if (job.bytes.empty()) return std::nullopt;
    const std::string failed = "Cannot print on \"" + job.printer + "\": ";
    const QueueAddress queue = queue_address(job.printer);
    IppMessage create = queue_request(IPP_OP_CREATE_JOB, queue);
    if (!job.name.empty())
        ippAddString(create.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.name.c_str());
    const IppMessage answer = job_exchange(failed, timeout_, queue, std::move(create), {});
    ipp_attribute_t* id_attribute = ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER);
    // The number is required here, unlike in submit: Send-Document could not name its job without
    // it.
    if (!id_attribute) throw PrinterError(failed + "the spooler gave the job no number");
    const int id = ippGetInteger(id_attribute, 0);
    // Called before the document is sent, so the caller already holds the number if the answer to
    // the next step is lost.
    created(id);
    IppMessage send = queue_request(IPP_OP_SEND_DOCUMENT, queue);
    add_job_id(send.get(), id);
    ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
    // Closes the job to further documents; otherwise the scheduler would expect more to follow.
    ippAddBoolean(send.get(), IPP_TAG_OPERATION, "last-document", 1);
    try {
        job_exchange(failed, timeout_, queue, std::move(send), job.bytes);
    } catch (const SpoolerUnavailable&) {
        // The answer may be all that was lost: asked for by its number, the job says.
        throw;
    } catch (const PrinterError&) {
        // Refused: a job without its document would wait in the queue for good.
        try {
            // A cancel that fails is swallowed. The bare throw after the inner handler rethrows
            // the document's refusal, which is what the caller has to hear.
            IppMessage cancel = queue_request(IPP_OP_CANCEL_JOB, queue);
            add_job_id(cancel.get(), id);
            job_exchange(failed, timeout_, queue, std::move(cancel), {});
        } catch (const PrinterError&) {
        }
        throw;
    }
    return id;
}

std::optional<JobLookup> CupsSpooler::find_job(const std::string& printer, int job_id) {
    const std::string failed = "Cannot ask \"" + printer + "\" for its job " + std::to_string(job_id) + ": ";
    try {
        Connection http = connect_to_scheduler(timeout_);
        const std::optional<JobReport> report = cups::ask_job(http.get(), job_id, timeout_);
        // No report means the scheduler could not say, which differs from a job it does not know:
        // that one comes back as a report marked `gone` and gives known = false.
        if (!report) throw SpoolerUnavailable(failed + "the spooler did not say");
        JobLookup found;
        found.known = !report->gone;
        found.name = report->job_name;
        found.report = *report;
        // Asked over the same connection, so that an unknown job can be judged by whether ended
        // jobs are listed at all.
        found.keeps_history = keeps_history(http.get(), timeout_);
        return found;
    } catch (const SpoolerUnavailable&) {
        throw;
    } catch (const PrinterError& e) {
        // Lasting errors are turned into passing ones here: failing to ask says nothing about the
        // job itself.
        throw SpoolerUnavailable(failed + e.what());
    }
}

std::optional<int> CupsSpooler::submit(const PrinterJob& job) {
    // Nothing to print: the printer gets nothing, as it would from an empty
    // job, and the scheduler gets no job at all.
    if (job.bytes.empty()) return std::nullopt;

    const std::string failed = "Cannot print on \"" + job.printer + "\": ";
    IppMessage answer;
    try {
        Connection http = connect_to_scheduler(timeout_);
        const QueueAddress queue = queue_address(job.printer);
        // Its name lets a sender that lost the answer ask whether the job
        // was taken (holds_job).
        IppMessage request = queue_request(IPP_OP_PRINT_JOB, queue);
        if (!job.name.empty())
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.name.c_str());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
        answer = exchange(http.get(), request.get(), queue.resource, job.bytes, timeout_);
    } catch (const SpoolerUnavailable& e) {
        throw SpoolerUnavailable(failed + e.what());
    } catch (const PrinterError& e) {
        throw PrinterError(failed + e.what());
    }
    if (successful(answer.get())) {
        ipp_attribute_t* id = ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER);
        // The job was accepted, only without a number, so this is no error. An empty result
        // therefore means either that nothing was sent or that the number is not known.
        if (!id) return std::nullopt;
        return ippGetInteger(id, 0);
    }
    const std::string message = failed + "the spooler did not accept the job: " + status_words(answer.get());
    // The scheduler did answer here, so its status decides the kind: "not now" lets the caller try
    // again, the rest is final.
    if (passing_status(ippGetStatusCode(answer.get()))) throw SpoolerUnavailable(message);
    throw PrinterError(message);
}

}  // namespace nt
