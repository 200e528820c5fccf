#include "tunnel/devices/windows/winspool_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cwchar>

#include "tunnel/devices/spooler_words.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {
namespace {

// Errors that say "not now" rather than "never": the spooler service is
// stopped or restarting, or its queue or disk is full just now.
bool passing_refusal(DWORD error) {
    switch (error) {
    case RPC_S_SERVER_UNAVAILABLE:
    case RPC_S_CALL_FAILED:
    case RPC_S_SERVER_TOO_BUSY:
    case ERROR_BUSY:
    case ERROR_PRINTQ_FULL:
    case ERROR_NO_SPOOL_SPACE:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::vector<std::string> WinspoolSpooler::printers() {
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    std::vector<BYTE> buffer;
    // The list may grow between the two calls; ask again until it fits.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The first call has no buffer and serves to learn the size needed.
        if (EnumPrintersW(flags, nullptr, 4, buffer.empty() ? nullptr : buffer.data(),
                          static_cast<DWORD>(buffer.size()), &needed, &count))
            break;
        const DWORD error = GetLastError();
        if (passing_refusal(error))
            throw SpoolerUnavailable("Cannot list the printers of the print spooler: " + system_error_text(error));
        if (error != ERROR_INSUFFICIENT_BUFFER)
            throw PrinterError("Cannot list the printers of the print spooler: " + system_error_text(error));
        buffer.resize(needed);
        count = 0;
    }
    std::vector<std::string> names;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    // The entries point to names inside the buffer, so the names are converted while it is still
    // alive.
    for (DWORD i = 0; i < count; ++i)
        if (info[i].pPrinterName) names.push_back(from_wide(info[i].pPrinterName));
    return names;
}

std::optional<std::string> WinspoolSpooler::default_printer() {
    DWORD size = 0;
    std::wstring name;
    // The default may change between the two calls; ask again until it fits.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (GetDefaultPrinterW(name.empty() ? nullptr : name.data(), &size)) {
            // The size counts the terminator: for "Till" it is 5, and the name is cut to 4.
            name.resize(size > 0 ? size - 1 : 0);  // without its terminator
            if (name.empty()) return std::nullopt;
            return from_wide(name);
        }
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;  // no default printer
        if (passing_refusal(error))
            throw SpoolerUnavailable("The default printer cannot be asked for: " + system_error_text(error));
        if (error != ERROR_INSUFFICIENT_BUFFER)
            throw PrinterError("The default printer cannot be asked for: " + system_error_text(error));
        name.assign(size, L'\0');
    }
    // Reached when four tries in a row found the buffer too small.
    throw PrinterError("The default printer cannot be asked for: its name keeps changing");
}

void WinspoolSpooler::resume_queue(const std::string& printer) {
    const std::string failed = "Cannot start the queue \"" + printer + "\" again: ";
    std::wstring name = to_wide(printer);
    // Resuming needs the right to administer the printer, which opening it without these defaults
    // would not ask for.
    PRINTER_DEFAULTSW rights{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, &rights)) {
        const DWORD error = GetLastError();
        // Managing printers is the administrators' right, or the printer's owner's.
        if (error == ERROR_ACCESS_DENIED)
            throw PrinterError(failed + system_error_text(error) + "; as a printer administrator, " +
                               stopped_queue_hint(printer));
        if (passing_refusal(error)) throw SpoolerUnavailable(failed + system_error_text(error));
        throw PrinterError(failed + system_error_text(error));
    }
    const bool resumed = SetPrinterW(handle, 0, nullptr, PRINTER_CONTROL_RESUME);
    // Read before ClosePrinter, which may replace the code.
    const DWORD error = GetLastError();
    ClosePrinter(handle);
    if (!resumed) throw PrinterError(failed + system_error_text(error));
}

namespace {

// One job on an open printer, deleted unless it ends: an error between its
// start and its end never leaves half a job in the spooler.
class OpenJob {
public:
    explicit OpenJob(const std::string& printer) : printer_(printer) {
        std::wstring name = to_wide(printer);
        if (!OpenPrinterW(name.data(), &handle_, nullptr)) {
            handle_ = nullptr;
            fail("the printer cannot be opened");
        }
    }
    ~OpenJob() {
        if (id_ != 0) {
            // Deleting the unfinished job drops what was sent of it.
            SetJobW(handle_, id_, 0, nullptr, JOB_CONTROL_DELETE);
            EndDocPrinter(handle_);
        }
        if (handle_) ClosePrinter(handle_);
    }
    OpenJob(const OpenJob&) = delete;
    OpenJob& operator=(const OpenJob&) = delete;

    void start(const std::string& document_name) {
        // The document is named only when a name was given.
        wchar_t raw[] = L"RAW";
        std::wstring document = to_wide(document_name);
        DOC_INFO_1W doc{};
        doc.pDatatype = raw;
        if (!document.empty()) doc.pDocName = document.data();
        id_ = StartDocPrinterW(handle_, 1, reinterpret_cast<LPBYTE>(&doc));
        if (id_ == 0) fail("the spooler refused the job");
        if (!StartPagePrinter(handle_)) fail("the spooler refused the job");
    }
    int id() const { return static_cast<int>(id_); }
    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
            if (!WritePrinter(handle_, const_cast<char*>(bytes.data()), chunk, &written) || written == 0)
                fail("sending the data failed");
            bytes.remove_prefix(written);
        }
    }
    int end() {
        if (!EndPagePrinter(handle_) || !EndDocPrinter(handle_)) fail("the spooler did not accept the job");
        const auto id = static_cast<int>(id_);
        id_ = 0;
        return id;
    }

private:
    [[noreturn]] void fail(const std::string& what) {
        const DWORD error = GetLastError();
        const std::string message = "Cannot print on \"" + printer_ + "\": " + what + ": " + system_error_text(error);
        if (passing_refusal(error)) throw SpoolerUnavailable(message);
        throw PrinterError(message);
    }

    const std::string& printer_;
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
};

}  // namespace

std::optional<int> WinspoolSpooler::submit(const PrinterJob& job) { return submit_in_steps(job, [](int) {}); }

std::optional<int> WinspoolSpooler::submit_in_steps(const PrinterJob& job, const std::function<void(int job_id)>& created) {
    OpenJob open(job.printer);
    open.start(job.name);
    created(open.id());
    open.write(job.bytes);
    return open.end();
}

}  // namespace nt
