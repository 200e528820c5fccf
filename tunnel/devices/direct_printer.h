#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "tunnel/devices/direct_connection.h"
#include "tunnel/devices/direct_uri.h"
#include "tunnel/devices/escpos_status.h"
#include "tunnel/devices/printer_job.h"
#include "tunnel/devices/printer_spooler.h"

namespace nt {

// A printer that cannot print just now by its own word: out of paper, its
// cover open, offline or in error. It passes, so the queue keeps the receipt
// and tries again; the message is the fault's sentence ("KASIR1 is out of paper").
class DirectPrinterFault : public PrinterHeld {
public:
    DirectPrinterFault(const std::string& printer, const EscposStatus& status)
        : PrinterHeld(fault_sentence(printer, status)), status_(status) {}
    const EscposStatus& status() const { return status_; }
    PrinterFault fault() const { return fault_of(status_); }

private:
    EscposStatus status_;
};

// A receipt whose paper ran out or whose printer's cover opened while it
// printed, or whose connection broke in the middle: it is not sent again
// by itself, the cashier decides.
class ReceiptMaybeIncomplete : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// How long each step with a direct printer may take.
struct DirectTimeLimits {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds write{10000};
    // For the status answers: a printer silent this long gives no status.
    std::chrono::milliseconds status{800};
    // For the process-ID answer once the data is sent: the printing itself.
    std::chrono::milliseconds printed{20000};
    // The same while the printer has not yet shown that it answers at all.
    std::chrono::milliseconds first_process_id{5000};
    // How often the status is asked while the printing is waited for.
    std::chrono::milliseconds status_while_printing{500};
};

// A receipt printer the station drives itself, through one connection per
// job. Before a receipt it reads the printer's status and refuses the job
// (DirectPrinterFault) while the printer cannot print; after the data it
// waits for the printer's process-ID answer, or where it gives none, reads
// the status again, before the receipt counts as printed.
class DirectPrinter {
public:
    using Say = std::function<void(const std::string& message)>;

    DirectPrinter(std::string name, DirectUri uri, DirectTimeLimits limits = {});

    const std::string& name() const { return name_; }
    const DirectUri& uri() const { return uri_; }

    // Sends job.bytes, then job.drawer_kick, on one connection. Throws
    // SpoolerUnavailable (DirectPrinterFault among them) before anything was
    // sent, ReceiptMaybeIncomplete or PrinterError after. What is said once
    // (a printer that gives no status) goes to `say`.
    void print(const PrinterJob& job, const Say& say);

    // The printer's status on a connection of its own; none when it gives
    // none. Throws SpoolerUnavailable when it cannot be reached.
    std::optional<EscposStatus> ask_status();

    // What a question while idle found.
    struct IdleAnswer {
        enum class Kind { Printing, Status, NoStatus, Unreachable } kind = Kind::Printing;
        EscposStatus status{};  // Status
        std::string trouble{};  // Unreachable: why, in words
    };
    // ask_status, but not while a job has the printer: then at once, Printing.
    IdleAnswer ask_when_idle();

    // The status read last, by a job or a question; none before any.
    std::optional<EscposStatus> last_status() const;

private:
    std::optional<EscposStatus> read_status(DirectConnection& connection, EscposAnswers& answers);
    // True once the process-ID answer came; false when the limit passed or
    // the status shows the printing stopped (that status in `stopped`).
    bool wait_printed(DirectConnection& connection, EscposAnswers& answers, int id, std::chrono::milliseconds limit,
                      std::optional<EscposStatus>& stopped);
    void keep(const std::optional<EscposStatus>& status);

    const std::string name_;
    const DirectUri uri_;
    const DirectTimeLimits limits_;

    std::mutex use_;  // one connection at a time: many network printers take no second
    mutable std::mutex mutex_;
    std::optional<EscposStatus> last_;
    bool no_status_said_ = false;
    enum class ProcessId { Unknown, Answered, NotAnswered } process_id_ = ProcessId::Unknown;
    int next_id_ = 0;
};

}  // namespace nt
