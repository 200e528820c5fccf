#include "tunnel/devices/direct_printer.h"

#include <algorithm>

namespace nt {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

DirectPrinter::DirectPrinter(std::string name, DirectUri uri, DirectTimeLimits limits)
    : name_(std::move(name)), uri_(std::move(uri)), limits_(limits) {}

std::optional<EscposStatus> DirectPrinter::last_status() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void DirectPrinter::keep(const std::optional<EscposStatus>& status) {
    if (!status) return;
    std::lock_guard lock(mutex_);
    last_ = status;
}

std::optional<EscposStatus> DirectPrinter::read_status(DirectConnection& connection, EscposAnswers& answers) {
    answers.forget_statuses();
    connection.write(status_requests(), limits_.write);
    const auto until = Clock::now() + limits_.status;
    while (answers.statuses() < 4) {
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        answers.feed(connection.read_some(left));
    }
    const EscposStatus status = decode_status(answers.take_status());
    keep(status);
    return status;
}

bool DirectPrinter::wait_printed(DirectConnection& connection, EscposAnswers& answers, int id, milliseconds limit,
                                 std::optional<EscposStatus>& stopped) {
    const auto until = Clock::now() + limit;
    for (;;) {
        const auto now = Clock::now();
        if (now >= until) return false;
        const auto slice = std::min(limits_.status_while_printing, std::chrono::duration_cast<milliseconds>(until - now));
        answers.feed(connection.read_some(slice));
        if (answers.has_process_id(id)) return true;
        // No answer yet: still printing, or stopped by the paper or the cover.
        const std::optional<EscposStatus> status = read_status(connection, answers);
        if (answers.has_process_id(id)) return true;
        if (status && fault_of(*status) != PrinterFault::None) {
            stopped = status;
            return false;
        }
    }
}

DirectPrinter::IdleAnswer DirectPrinter::ask_when_idle() {
    std::unique_lock use(use_, std::try_to_lock);
    if (!use.owns_lock()) return {};
    IdleAnswer answer;
    try {
        const auto connection = open_direct_connection(name_, uri_, limits_.connect);
        EscposAnswers answers;
        const std::optional<EscposStatus> status = read_status(*connection, answers);
        answer.kind = status ? IdleAnswer::Kind::Status : IdleAnswer::Kind::NoStatus;
        if (status) answer.status = *status;
    } catch (const std::exception& e) {
        answer.kind = IdleAnswer::Kind::Unreachable;
        answer.trouble = e.what();
    }
    return answer;
}

std::optional<EscposStatus> DirectPrinter::ask_status() {
    std::lock_guard use(use_);
    const auto connection = open_direct_connection(name_, uri_, limits_.connect);
    EscposAnswers answers;
    try {
        return read_status(*connection, answers);
    } catch (const DirectLinkLost& e) {
        throw SpoolerUnavailable(e.what());
    }
}

void DirectPrinter::print(const PrinterJob& job, const Say& say) {
    std::lock_guard use(use_);
    const auto connection = open_direct_connection(name_, uri_, limits_.connect);
    EscposAnswers answers;
    std::optional<EscposStatus> before;
    try {
        before = read_status(*connection, answers);
    } catch (const DirectLinkLost& e) {
        throw SpoolerUnavailable(e.what());  // nothing of the job went yet
    }
    const bool receipt = job.kind == JobKind::Receipt;
    const std::string sale = job.kode.empty() ? (job.name.empty() ? "a receipt" : job.name) : job.kode;
    const auto incomplete = [&](const std::string& why) {
        return ReceiptMaybeIncomplete("the receipt " + sale + " on " + name_ + " may be incomplete" +
                                      (why.empty() ? "" : ": " + why));
    };
    if (!before) {
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = !no_status_said_;
            no_status_said_ = true;
        }
        if (first && say) say(name_ + " gives no status; its faults cannot be told");
        // As through a spooler: the bytes, and nothing to wait for.
        try {
            connection->write(job.bytes + job.drawer_kick, limits_.write);
        } catch (const DirectLinkLost& e) {
            if (receipt) throw incomplete(e.what());
            throw;
        }
        return;
    }
    // A drawer kick or a rollback goes whatever the paper: the drawer must open.
    if (receipt && fault_of(*before) != PrinterFault::None) throw DirectPrinterFault(name_, *before);
    ProcessId process_id;
    int id;
    {
        std::lock_guard lock(mutex_);
        process_id = process_id_;
        id = next_id_++ % 10000;
    }
    const bool ask_id = receipt && process_id != ProcessId::NotAnswered;
    try {
        connection->write(job.bytes + job.drawer_kick + (ask_id ? process_id_request(id) : ""), limits_.write);
    } catch (const DirectLinkLost& e) {
        if (receipt) throw incomplete(e.what());
        throw;
    }
    if (!receipt) return;
    try {
        std::optional<EscposStatus> stopped;
        // A printer not yet known to answer gets a shorter wait: most that do not never will.
        const milliseconds limit =
            process_id == ProcessId::Answered ? limits_.printed : std::min(limits_.printed, limits_.first_process_id);
        if (ask_id && wait_printed(*connection, answers, id, limit, stopped)) {
            std::lock_guard lock(mutex_);
            process_id_ = ProcessId::Answered;
            return;
        }
        const std::optional<EscposStatus> after = stopped ? stopped : read_status(*connection, answers);
        if (!after) throw incomplete("it gave no status after the receipt");
        if (fault_of(*after) != PrinterFault::None) throw incomplete(fault_sentence(name_, *after));
        // Well after the data, and no answer: a printer without the process-ID response.
        if (ask_id && process_id == ProcessId::Unknown) {
            std::lock_guard lock(mutex_);
            process_id_ = ProcessId::NotAnswered;
        }
    } catch (const DirectLinkLost& e) {
        throw incomplete(e.what());
    }
}

}  // namespace nt
