#include "tunnel/devices/cups_requests.h"

#include <cerrno>

namespace nt::cups {
namespace {

// Nobody sits at the station to type a password: libcups would otherwise
// prompt on a terminal, or wait on one that is not there.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Called when a read or write has waited the whole timeout: give up.
int give_up(http_t*, void*) { return 0; }

std::string duration_text(std::chrono::milliseconds d) {
    if (d < std::chrono::seconds(1)) return std::to_string(d.count()) + " ms";
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(d).count()) + " s";
}

// A request that got no IPP answer, as the exception its cause calls for.
[[noreturn]] void throw_unanswered(http_t* http, http_status_t status, std::chrono::milliseconds timeout) {
    const std::string spooler = "the print spooler (" + scheduler_name() + ")";
    switch (status) {
    case HTTP_STATUS_ERROR: {
        const int error = httpError(http);
        if (error == ETIMEDOUT || error == EAGAIN || error == EWOULDBLOCK) {
            throw SpoolerUnavailable(spooler + " did not answer in " + duration_text(timeout));
        }
        // A scheduler that restarts drops its connections part-way through
        // an answer, which libcups reads as one it cannot parse: not now.
        if (error == EINVAL) throw SpoolerUnavailable("the answer of " + spooler + " is not understood");
        throw SpoolerUnavailable(spooler + " closed the connection before it answered");
    }
    case HTTP_STATUS_SERVICE_UNAVAILABLE:
        // Said by the scheduler, or by libcups when it could not connect again.
        throw SpoolerUnavailable(spooler + " is not taking requests just now");
    case HTTP_STATUS_UNAUTHORIZED:
    case HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED:
        throw PrinterError(spooler + " asks for a login that the station cannot give as user \"" +
                           std::string(cupsUser()) + "\"; allow that user in the scheduler's settings (cupsd.conf)");
    case HTTP_STATUS_FORBIDDEN:
        throw PrinterError(spooler + " does not let user \"" + std::string(cupsUser()) +
                           "\" print (HTTP 403); allow that user in the scheduler's settings (cupsd.conf)");
    case HTTP_STATUS_UPGRADE_REQUIRED:
    case HTTP_STATUS_CUPS_PKI_ERROR:
        throw PrinterError(spooler + " asks for an encrypted connection, which cannot be set up: " +
                           cupsLastErrorString());
    default:
        throw PrinterError(spooler + " answered HTTP " + std::to_string(static_cast<int>(status)) + " " +
                           httpStatus(status));
    }
}

}  // namespace

// The scheduler as messages name it: its socket, or host:port.
std::string scheduler_name() {
    const std::string server = cupsServer();
    if (!server.empty() && server.front() == '/') return server;
    const bool v6 = server.find(':') != std::string::npos;
    return (v6 ? "[" + server + "]" : server) + ":" + std::to_string(ippPort());
}

// The server, port, encryption and user are chosen afresh on this thread
// each time, as every run of `lp` chooses them: CUPS_SERVER, client.conf
// or the local socket. The connection is made plain and then encrypted as
// asked, so that a scheduler that is not there and one whose encryption
// fails say different things.
Connection connect_to_scheduler(std::chrono::milliseconds timeout) {
    cupsSetServer(nullptr);
    cupsSetPasswordCB2(no_password, nullptr);
    const std::string server = cupsServer();
    Connection http(httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                 static_cast<int>(timeout.count()), nullptr));
    if (!http) {
        // libcups keeps no cause once it gives up (errno is spent by then).
        if (server.empty() || server.front() == '/') {
            throw SpoolerUnavailable("the print spooler is not running (" + scheduler_name() + ")");
        }
        http_addrlist_t* found = httpAddrGetList(server.c_str(), AF_UNSPEC, std::to_string(ippPort()).c_str());
        if (!found) throw SpoolerUnavailable("the print spooler's host \"" + server + "\" cannot be found");
        httpAddrFreeList(found);
        throw SpoolerUnavailable("the print spooler is not running or cannot be reached (" + scheduler_name() + ")");
    }
    httpSetTimeout(http.get(), std::chrono::duration<double>(timeout).count(), give_up, nullptr);
    if (httpEncryption(http.get(), cupsEncryption()) != 0) {
        throw PrinterError("an encrypted connection to the print spooler (" + scheduler_name() +
                           ") cannot be set up: " + cupsLastErrorString());
    }
    return http;
}

// One request and its answer, taking up on the way the logins and the
// encryption the scheduler asks for, as cupsDoIORequest() does; the
// document follows the request from memory.
IppMessage exchange(http_t* http, ipp_t* request, const std::string& resource, std::string_view document,
                    std::chrono::milliseconds timeout) {
    // Each login or encryption asked for is one more round; libcups gives
    // up on a login it cannot give well before this.
    for (int round = 0; round < 8; ++round) {
        http_status_t status = cupsSendRequest(http, request, resource.c_str(), ippLength(request) + document.size());
        if (status == HTTP_STATUS_CONTINUE && ippGetState(request) == IPP_STATE_DATA && !document.empty()) {
            status = cupsWriteRequestData(http, document.data(), document.size());
        }
        // A failed write too: the scheduler may have answered (a login it
        // wants, say) and hung up before it took the whole request.
        IppMessage answer;
        if (status <= HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
            answer.reset(cupsGetResponse(http, resource.c_str()));
            status = httpGetStatus(http);
        }
        if (answer) {
            httpFlush(http);
            return answer;
        }
        if (status != HTTP_STATUS_UNAUTHORIZED && status != HTTP_STATUS_UPGRADE_REQUIRED) {
            throw_unanswered(http, status, timeout);
        }
        if (httpGetState(http) != HTTP_STATE_WAITING) httpFlush(http);
    }
    throw_unanswered(http, HTTP_STATUS_UNAUTHORIZED, timeout);
}

bool successful(ipp_t* answer) { return ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// Answers that say "not now" rather than "never": the scheduler is
// stopping or restarting, busy, or at its job limit ("Too many active jobs").
bool passing_status(ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TEMPORARY:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
        return true;
    default:
        return false;
    }
}

// The scheduler's own words on a failed status, else a name for it.
std::string status_words(ipp_t* answer) {
    if (ipp_attribute_t* message = ippFindAttribute(answer, "status-message", IPP_TAG_TEXT)) {
        const char* text = ippGetString(message, 0, nullptr);
        if (text && *text) return text;
    }
    const ipp_status_t status = ippGetStatusCode(answer);
    switch (status) {
    case IPP_STATUS_ERROR_BAD_REQUEST: return "bad request";
    case IPP_STATUS_ERROR_FORBIDDEN: return "forbidden";
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED: return "not authenticated";
    case IPP_STATUS_ERROR_NOT_AUTHORIZED: return "not authorized";
    case IPP_STATUS_ERROR_NOT_POSSIBLE: return "not possible";
    case IPP_STATUS_ERROR_NOT_FOUND: return "not found";
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return "document format not supported";
    case IPP_STATUS_ERROR_INTERNAL: return "internal error";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return "service unavailable";
    case IPP_STATUS_ERROR_TEMPORARY: return "temporary error";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return "not accepting jobs";
    case IPP_STATUS_ERROR_BUSY: return "busy";
    default: return ippErrorString(status);
    }
}

QueueAddress queue_address(const std::string& printer) {
    char uri[HTTP_MAX_URI];
    char scheme[32], user[256], host[HTTP_MAX_HOST], resource[HTTP_MAX_URI];
    int port = 0;
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         printer.c_str()) != HTTP_URI_STATUS_OK ||
        httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                        &port, resource, sizeof resource) != HTTP_URI_STATUS_OK) {
        throw PrinterError("the printer name is too long");
    }
    return {uri, resource};
}

IppMessage queue_request(ipp_op_t operation, const QueueAddress& queue) {
    IppMessage request(ippNewRequest(operation));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queue.uri.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

std::vector<std::string> strings(ipp_t* answer, const char* name) {
    std::vector<std::string> values;
    if (ipp_attribute_t* a = ippFindAttribute(answer, name, IPP_TAG_ZERO)) {
        for (int i = 0; i < ippGetCount(a); ++i) {
            const char* value = ippGetString(a, i, nullptr);
            if (value) values.emplace_back(value);
        }
    }
    return values;
}

std::optional<JobReport> ask_job(http_t* http, int job_id, std::chrono::milliseconds timeout) {
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message", "job-name"};
    IppMessage request(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    const IppMessage answer = exchange(http, request.get(), "/jobs/", {}, timeout);
    // A job the scheduler no longer knows (its history was cleared) is not followed further.
    if (ippGetStatusCode(answer.get()) == IPP_STATUS_ERROR_NOT_FOUND) return JobReport{kJobCompleted, {}, {}, true, {}};
    if (!successful(answer.get())) return std::nullopt;
    JobReport report;
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM)) report.state = ippGetInteger(a, 0);
    report.reasons = strings(answer.get(), "job-state-reasons");
    const std::vector<std::string> message = strings(answer.get(), "job-printer-state-message");
    if (!message.empty()) report.printer_message = message.front();
    const std::vector<std::string> name = strings(answer.get(), "job-name");
    if (!name.empty()) report.job_name = name.front();
    return report;
}

bool keeps_history(http_t* http, std::chrono::milliseconds timeout) {
    IppMessage request(ippNewRequest(IPP_OP_GET_JOBS));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "completed");
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    const IppMessage answer = exchange(http, request.get(), "/", {}, timeout);
    return successful(answer.get()) && ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER) != nullptr;
}

}  // namespace nt::cups
