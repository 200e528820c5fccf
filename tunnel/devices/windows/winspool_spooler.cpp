#include "tunnel/devices/windows/winspool_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cwchar>

#include "tunnel/devices/spooler_words.h"
#include "tunnel/devices/system_spooler.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/devices/windows/winspool_watch.h"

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

std::unique_ptr<PrinterSpooler> make_system_spooler(SpoolerWatch* watch) {
    auto spooler = std::make_unique<WinspoolSpooler>();
    spooler->set_watch(watch);
    return spooler;
}

std::unique_ptr<SpoolerWatch> make_system_spooler_watch() { return std::make_unique<WinspoolWatch>(); }

WinspoolSpooler::~WinspoolSpooler() { abort_raw_job(); }

std::vector<std::string> WinspoolSpooler::printers() {
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    std::vector<BYTE> buffer;
    // The list may grow between the two calls; ask again until it fits.
    for (int attempt = 0; attempt < 4; ++attempt) {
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
    throw PrinterError("The default printer cannot be asked for: its name keeps changing");
}

void WinspoolSpooler::resume_queue(const std::string& printer) {
    const std::string failed = "Cannot start the queue \"" + printer + "\" again: ";
    std::wstring name = to_wide(printer);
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
    const DWORD error = GetLastError();
    ClosePrinter(handle);
    if (!resumed) throw PrinterError(failed + system_error_text(error));
}

void WinspoolSpooler::fail(const std::string& what) {
    const DWORD error = GetLastError();
    const std::string message = "Cannot print on \"" + printer_ + "\": " + what + ": " + system_error_text(error);
    abort_raw_job();
    if (passing_refusal(error)) throw SpoolerUnavailable(message);
    throw PrinterError(message);
}

void WinspoolSpooler::begin_raw_job_on(const std::string& printer) {
    abort_raw_job();
    printer_ = printer;
    receipt_ = job_sale().empty() ? job_name() : job_sale();
    std::wstring name = to_wide(printer);
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr)) fail("the printer cannot be opened");
    printer_handle_ = handle;
    // The document is named only when a name was given (job_name()).
    wchar_t raw[] = L"RAW";
    std::wstring document = to_wide(job_name());
    DOC_INFO_1W doc{};
    doc.pDatatype = raw;
    if (!document.empty()) doc.pDocName = document.data();
    job_id_ = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc));
    if (job_id_ == 0) fail("the spooler refused the job");
    if (!StartPagePrinter(handle)) fail("the spooler refused the job");
}

void WinspoolSpooler::write_job_data(std::string_view bytes) {
    if (job_id_ == 0) throw PrinterError("No print job is open");
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
        if (!WritePrinter(printer_handle_, const_cast<char*>(bytes.data()), chunk, &written) || written == 0)
            fail("sending the data failed");
        bytes.remove_prefix(written);
    }
}

void WinspoolSpooler::end_raw_job() {
    if (job_id_ == 0) throw PrinterError("No print job is open");
    HANDLE handle = printer_handle_;
    if (!EndPagePrinter(handle) || !EndDocPrinter(handle)) fail("the spooler did not accept the job");
    ClosePrinter(handle);
    printer_handle_ = nullptr;
    const auto job_id = static_cast<int>(job_id_);
    job_id_ = 0;
    if (watch_) watch_->follow(printer_, job_id, receipt_);
}

void WinspoolSpooler::abort_raw_job() noexcept {
    HANDLE handle = printer_handle_;
    if (!handle) return;
    if (job_id_ != 0) {
        // Deleting the unfinished job drops what was sent of it.
        SetJobW(handle, job_id_, 0, nullptr, JOB_CONTROL_DELETE);
        EndDocPrinter(handle);
    }
    ClosePrinter(handle);
    printer_handle_ = nullptr;
    job_id_ = 0;
}

}  // namespace nt
