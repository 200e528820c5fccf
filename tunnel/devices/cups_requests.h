#pragma once
// The scheduler's requests as every CUPS client of the station makes them:
// the connection, one request and its answer, and the words for a failure.
// Throws SpoolerUnavailable for what may pass, PrinterError for the rest.
#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spooler_words.h"

namespace nt::cups {

struct HttpCloser {
    void operator()(http_t* http) const noexcept { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
    void operator()(ipp_t* message) const noexcept { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// The scheduler as messages name it: its socket, or host:port.
std::string scheduler_name();

// The server, port, encryption and user chosen afresh on this thread, as
// every run of `lp` chooses them; every wait bounded by `timeout`.
Connection connect_to_scheduler(std::chrono::milliseconds timeout);

// One request and its answer (with `document` after the request), taking
// up on the way the logins and the encryption the scheduler asks for.
IppMessage exchange(http_t* http, ipp_t* request, const std::string& resource, std::string_view document,
                    std::chrono::milliseconds timeout);

bool successful(ipp_t* answer);
// Answers that say "not now" rather than "never".
bool passing_status(ipp_status_t status);
// The scheduler's own words on a failed status, else a name for it.
std::string status_words(ipp_t* answer);

// The queue's URI and its resource, the name percent-encoded by libcups.
struct QueueAddress {
    std::string uri;
    std::string resource;
};
QueueAddress queue_address(const std::string& printer);

// A request about one queue, made by this user, as every call on a queue is.
IppMessage queue_request(ipp_op_t operation, const QueueAddress& queue);

// The values of an answer's attribute `name` that are text, in order.
std::vector<std::string> strings(ipp_t* answer, const char* name);

// A job by its number (Get-Job-Attributes): none when the scheduler cannot
// say just now; one it does not know is `gone`, read as completed.
std::optional<JobReport> ask_job(http_t* http, int job_id, std::chrono::milliseconds timeout);

// Whether the scheduler keeps the jobs that ended (job history, its default):
// it lists one of this user's completed jobs.
bool keeps_history(http_t* http, std::chrono::milliseconds timeout);

}  // namespace nt::cups
