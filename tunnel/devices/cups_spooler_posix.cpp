#include "tunnel/devices/cups_spooler.h"

#include <cups/cups.h>

namespace nt {
namespace {

bool cups_ok() { return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE; }

std::string cups_reason() { return cupsLastErrorString() ? cupsLastErrorString() : "unknown error"; }

// Answers that say "not now" rather than "never": the scheduler is down or
// restarting, busy, or at its job limit ("Too many active jobs").
bool passing_refusal(ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TEMPORARY:
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
        return true;
    default:
        return false;
    }
}

std::string not_running() { return "the print spooler is not running (" + std::string(cupsServer()) + ")"; }

}  // namespace

CupsSpooler::~CupsSpooler() { abort_raw_job(); }

std::vector<std::string> CupsSpooler::printers() {
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // "Not found" is the answer of a spooler without printers.
    // libcups says "Bad file descriptor" then; the cause is the spooler.
    if (count == 0 && cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        throw SpoolerUnavailable("The printers cannot be listed: " + not_running());
    }
    if (count == 0 && !cups_ok() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        throw SpoolerUnavailable("Cannot list the printers of the print spooler (" + std::string(cupsServer()) +
                                 "): " + cups_reason());
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance == nullptr) names.emplace_back(dests[i].name);  // instances are option sets
    }
    cupsFreeDests(count, dests);
    return names;
}

void CupsSpooler::fail(const std::string& what) {
    const bool passing = passing_refusal(cupsLastError());
    std::string message = "Cannot print on \"" + printer_ + "\": " + what + ": " + cups_reason();
    abort_raw_job();
    if (passing) throw SpoolerUnavailable(message);
    throw PrinterError(message);
}

void CupsSpooler::close_connection() noexcept {
    if (http_) httpClose(http_);
    http_ = nullptr;
}

void CupsSpooler::begin_raw_job_on(const std::string& printer) {
    abort_raw_job();
    printer_ = printer;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http_) throw SpoolerUnavailable("Cannot print on \"" + printer + "\": " + not_running());
    // No document name: the job carries the receipt and nothing else.
    job_id_ = cupsCreateJob(http_, printer_.c_str(), nullptr, 0, nullptr);
    if (job_id_ == 0) fail("the spooler refused the job");
}

// The document opens with its first bytes: the spooler refuses an empty one.
void CupsSpooler::start_document() {
    if (cupsStartDocument(http_, printer_.c_str(), job_id_, nullptr, CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        fail("the spooler refused the data");
    }
    document_started_ = true;
}

void CupsSpooler::write_job_data(std::string_view bytes) {
    if (job_id_ == 0) throw PrinterError("No print job is open");
    if (bytes.empty()) return;
    if (!document_started_) start_document();
    if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        fail("sending the data failed");
    }
}

void CupsSpooler::end_raw_job() {
    if (job_id_ == 0) throw PrinterError("No print job is open");
    if (!document_started_) {
        // Nothing was written: the printer gets nothing, as it would from
        // an empty job, and the spooler keeps no job waiting for data.
        abort_raw_job();
        return;
    }
    cupsFinishDocument(http_, printer_.c_str());
    if (!cups_ok()) fail("the spooler did not accept the job");
    close_connection();
    job_id_ = 0;
    document_started_ = false;
}

void CupsSpooler::abort_raw_job() noexcept {
    if (job_id_ == 0) {
        close_connection();
        return;
    }
    // Dropping the connection mid-document discards what was sent so far;
    // the job itself is then cancelled on a fresh connection.
    close_connection();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer_.c_str(), job_id_, 0);
    job_id_ = 0;
    document_started_ = false;
}

}  // namespace nt
