/*
 * Talks to the scheduler with IPP messages encoded here and sent by ipp_exchange, to list queues,
 * find the default one and print raw jobs. A job is gathered in memory: begin_raw_job_on opens it,
 * write_job_data appends, and end_raw_job sends the whole as one Print-Job request, while
 * abort_raw_job drops it. The open flag, the printer's name and the gathered bytes are the state
 * these four share. The server is chosen anew for each exchange.
 */
#include "tunnel/devices/cups_spooler.h"

#include <pwd.h>
#include <unistd.h>

#include "tunnel/devices/cups_server.h"
#include "tunnel/devices/ipp_exchange.h"
#include "tunnel/devices/ipp_message.h"

namespace nt {
namespace {

constexpr uint16_t kNotFound = 0x0406;

// Whom the scheduler lists as the job's owner.
std::string login_name() {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // The entry's strings lie in `buffer`, so the name must be copied into the returned string
    // before the buffer goes. A user without an entry, or with one too long for the buffer,
    // becomes "unknown".
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name) {
        return found->pw_name;
    }
    return "unknown";
}

// A printer name as one path segment of a URI.
std::string percent_encoded(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned because a negative char would make c >> 4 a negative index. The loop works
    // on bytes, so in UTF-8 "Büro 1" becomes "B%C3%BCro%201", and a slash becomes %2F instead of
    // starting a new segment.
    for (unsigned char c : name) {
        const bool unreserved_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (unreserved_letter || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

ipp::Attribute attribute(uint8_t tag, std::string name, std::string value) {
    return ipp::Attribute{tag, std::move(name), {std::move(value)}};
}

// Asks for the printer names alone: the answer stays small.
ipp::Request printer_name_request(uint16_t operation) {
    ipp::Request request;
    request.operation = operation;
    request.operation_attributes = {attribute(ipp::NameWithoutLanguage, "requesting-user-name", login_name()),
                                    attribute(ipp::Keyword, "requested-attributes", "printer-name")};
    return request;
}

}  // namespace

std::vector<std::string> CupsSpooler::printers() {
    // Chosen once and kept, so that a failure message names the same server that was asked.
    const CupsServer server = choose_cups_server();
    ipp::Response answer;
    try {
        answer = ipp_exchange(server, "/", ipp::encode_request(printer_name_request(ipp::CupsGetPrinters)), timeout_);
    } catch (const SpoolerUnavailable& e) {
        throw SpoolerUnavailable(std::string("The printers cannot be listed: ") + e.what());
    } catch (const PrinterError& e) {
        throw PrinterError(std::string("The printers cannot be listed: ") + e.what());
    }
    // "Not found" is the answer of a scheduler without printers.
    if (answer.status == kNotFound) return {};
    if (!answer.successful()) {
        throw SpoolerUnavailable("Cannot list the printers of the print spooler (" + server.name() +
                                 "): " + status_words(answer));
    }
    std::vector<std::string> names;
    for (const ipp::Group& group : answer.groups) {
        // Each printer has a group of its own, and the break takes at most one name from it.
        // Groups without a name, or with an empty one, add nothing.
        if (group.tag != ipp::PrinterGroup) continue;
        for (const ipp::Attribute& a : group.attributes) {
            if (a.name == "printer-name" && !a.values.empty() && !a.values.front().empty()) {
                names.push_back(a.values.front());
                break;
            }
        }
    }
    return names;
}

// A refusal, an empty name and a PrinterError all come back as no default; none of them is
// reported further.
std::optional<std::string> CupsSpooler::default_printer() {
    try {
        const ipp::Response answer = ipp_exchange(
            choose_cups_server(), "/", ipp::encode_request(printer_name_request(ipp::CupsGetDefault)), timeout_);
        if (!answer.successful()) return std::nullopt;
        std::string name = answer.first_value(ipp::PrinterGroup, "printer-name");
        if (name.empty()) return std::nullopt;
        return name;
    } catch (const PrinterError&) {
        return std::nullopt;
    }
}

// Starting a job discards whatever an earlier one had gathered and not sent.
void CupsSpooler::begin_raw_job_on(const std::string& printer) {
    printer_ = printer;
    job_.clear();
    open_ = true;
}

void CupsSpooler::write_job_data(std::string_view bytes) {
    if (!open_) throw PrinterError("No print job is open");
    // Only memory grows here; the scheduler hears of the job in end_raw_job.
    job_ += bytes;
}

void CupsSpooler::end_raw_job() {
    if (!open_) throw PrinterError("No print job is open");
    // The job is closed and its bytes taken out before anything can fail, so after an exception
    // the next job starts empty. The bytes are not kept: to try again, the caller must begin and
    // write the job anew.
    open_ = false;
    std::string document;
    document.swap(job_);
    // Nothing was written: the printer gets nothing, as it would from an
    // empty job, and the scheduler gets no job at all.
    if (document.empty()) return;

    // The same path serves as the HTTP resource and within printer-uri, so both name one queue:
    // "Front Desk" gives /printers/Front%20Desk in each.
    const std::string where = "/printers/" + percent_encoded(printer_);
    ipp::Request request;
    request.operation = ipp::PrintJob;
    // No job name: the job carries the receipt and nothing else.
    request.operation_attributes = {attribute(ipp::Uri, "printer-uri", "ipp://localhost" + where),
                                    attribute(ipp::NameWithoutLanguage, "requesting-user-name", login_name()),
                                    attribute(ipp::MimeMediaType, "document-format", "application/vnd.cups-raw")};
    const std::string failed = "Cannot print on \"" + printer_ + "\": ";
    ipp::Response answer;
    try {
        answer = ipp_exchange(choose_cups_server(), where, ipp::encode_request(request, document), timeout_);
    } catch (const SpoolerUnavailable& e) {
        throw SpoolerUnavailable(failed + e.what());
    } catch (const PrinterError& e) {
        throw PrinterError(failed + e.what());
    }
    if (answer.successful()) return;
    const std::string message = failed + "the spooler did not accept the job: " + status_words(answer);
    if (passing_status(answer.status)) throw SpoolerUnavailable(message);
    throw PrinterError(message);
}

// Works with no job open as well; the printer's name may stay, since the next begin_raw_job_on
// replaces it.
void CupsSpooler::abort_raw_job() noexcept {
    open_ = false;
    job_.clear();
}

}  // namespace nt
