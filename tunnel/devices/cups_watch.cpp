/*
 * Supplies the CUPS side of a polled watch: the questions, while PolledSpoolerWatch holds the
 * polling. begin_round makes a CupsRound, which connects in its constructor and puts its questions
 * about printers, jobs and history over that one connection. The connection closes when the round
 * is destroyed.
 */
#include "tunnel/devices/cups_watch.h"

#include <memory>
#include <optional>

#include "tunnel/devices/cups_requests.h"
#include "tunnel/devices/spooler_words.h"

namespace nt {
namespace {

using namespace cups;

std::string text(ipp_t* answer, const char* name) {
    const std::vector<std::string> values = strings(answer, name);
    return values.empty() ? std::string() : values.front();
}

// None when the scheduler cannot say just now.
std::optional<PrinterReport> ask_printer(http_t* http, const std::string& printer, std::chrono::milliseconds timeout) {
    static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-state-message",
                                         "printer-is-accepting-jobs"};
    const QueueAddress queue = queue_address(printer);
    IppMessage request = queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    // The count 4 must match the entries of `wanted`; change both together.
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    const IppMessage answer = exchange(http, request.get(), queue.resource, {}, timeout);
    if (!successful(answer.get())) return std::nullopt;
    PrinterReport report;
    // An attribute missing from the answer leaves the report's field at its default.
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM))
        report.state = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        report.accepting_jobs = ippGetBoolean(a, 0) != 0;
    report.reasons = strings(answer.get(), "printer-state-reasons");
    report.message = text(answer.get(), "printer-state-message");
    return report;
}

// One connection to the scheduler carries a round's questions.
class CupsRound : public SpoolerQuestions::Round {
public:
    // Connecting here means that a scheduler out of reach makes begin_round throw, before a
    // question is put.
    explicit CupsRound(std::chrono::milliseconds timeout) : timeout_(timeout), http_(connect_to_scheduler(timeout)) {}
    std::optional<PrinterReport> printer(const std::string& printer) override {
        return ask_printer(http_.get(), printer, timeout_);
    }
    // The printer's name is not needed: ask_job finds a job by its number alone.
    std::optional<JobReport> job(const std::string&, int job_id) override { return ask_job(http_.get(), job_id, timeout_); }
    // The cups:: is needed, since inside the class the plain name finds this member and not the
    // free function.
    bool keeps_history() override { return cups::keeps_history(http_.get(), timeout_); }

private:
    std::chrono::milliseconds timeout_;
    Connection http_;
};

class CupsQuestions : public SpoolerQuestions {
public:
    explicit CupsQuestions(std::chrono::milliseconds timeout) : timeout_(timeout) {}
    std::unique_ptr<Round> begin_round() override { return std::make_unique<CupsRound>(timeout_); }

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace

// Only the questions need `timeout`; the pace and the stall limit go to the base.
CupsWatch::CupsWatch(std::chrono::milliseconds poll, std::chrono::milliseconds timeout,
                     std::chrono::milliseconds stall_after)
    : PolledSpoolerWatch(std::make_unique<CupsQuestions>(timeout), poll, stall_after) {}

}  // namespace nt
