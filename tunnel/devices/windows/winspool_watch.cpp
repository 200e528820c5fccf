#include "tunnel/devices/windows/winspool_watch.h"

#include <windows.h>
#include <winspool.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/devices/windows/winspool_states.h"

namespace nt {
namespace {

// Asks with a buffer of the size the spooler says it needs, as often as it
// grows meanwhile; false with the last error when it will not answer.
template <typename Ask>
bool ask_sized(std::vector<BYTE>& buffer, Ask ask) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD needed = 0;
        if (ask(buffer.empty() ? nullptr : buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) return true;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return false;
        buffer.resize(needed);
    }
    return false;
}

std::string text(const wchar_t* value) { return value ? from_wide(value) : std::string(); }

class WinspoolRound : public SpoolerQuestions::Round {
public:
    WinspoolRound() = default;
    ~WinspoolRound() override {
        for (const auto& [name, handle] : handles_)
            if (handle) ClosePrinter(handle);
    }
    WinspoolRound(const WinspoolRound&) = delete;
    WinspoolRound& operator=(const WinspoolRound&) = delete;

    std::optional<PrinterReport> printer(const std::string& printer) override {
        HANDLE handle = open(printer);
        std::vector<BYTE> buffer;
        if (!handle || !ask_sized(buffer, [&](BYTE* data, DWORD size, DWORD* needed) {
                return GetPrinterW(handle, 2, data, size, needed);
            }))
            return std::nullopt;
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        const WinspoolPrinter state{info->Status, info->Attributes, info->cJobs};
        return winspool_printer_report(state, jobs(handle));
    }

    std::optional<JobReport> job(const std::string& printer, int job_id) override {
        HANDLE handle = open(printer);
        // The spooler removes a printer only once its jobs are done.
        if (!handle) return gone_.contains(printer) ? std::optional<JobReport>(JobReport{kJobCompleted, {}, {}}) : std::nullopt;
        std::vector<BYTE> buffer;
        if (!ask_sized(buffer, [&](BYTE* data, DWORD size, DWORD* needed) {
                return GetJobW(handle, static_cast<DWORD>(job_id), 1, data, size, needed);
            })) {
            // The spooler forgets a job once it is done with it. Windows
            // says "invalid parameter"; Wine asks for a larger buffer of no size.
            const DWORD error = GetLastError();
            if (error == ERROR_INVALID_PARAMETER || (error == ERROR_INSUFFICIENT_BUFFER && buffer.empty()))
                return JobReport{kJobCompleted, {}, {}};
            return std::nullopt;
        }
        const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
        return winspool_job_report({info->Status, text(info->pStatus)});
    }

private:
    // The printer's handle for this round; null when it cannot be opened.
    HANDLE open(const std::string& printer) {
        const auto found = handles_.find(printer);
        if (found != handles_.end()) return found->second;
        std::wstring name = to_wide(printer);
        HANDLE handle = nullptr;
        if (!OpenPrinterW(name.data(), &handle, nullptr)) {
            handle = nullptr;
            if (GetLastError() == ERROR_INVALID_PRINTER_NAME) gone_.insert(printer);
        }
        handles_[printer] = handle;
        return handle;
    }

    // The jobs in the printer's queue; none when they cannot be listed
    // (Wine, with none queued, asks for a larger buffer of no size).
    static std::vector<WinspoolJob> jobs(HANDLE handle) {
        std::vector<BYTE> buffer;
        DWORD count = 0;
        if (!ask_sized(buffer, [&](BYTE* data, DWORD size, DWORD* needed) {
                return EnumJobsW(handle, 0, 0xFFFFFFFF, 1, data, size, needed, &count);
            }))
            return {};
        std::vector<WinspoolJob> jobs;
        const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) jobs.push_back({info[i].Status, text(info[i].pStatus)});
        return jobs;
    }

    std::map<std::string, HANDLE> handles_;
    std::set<std::string> gone_;  // printers no longer installed
};

class WinspoolQuestions : public SpoolerQuestions {
public:
    std::unique_ptr<Round> begin_round() override { return std::make_unique<WinspoolRound>(); }
};

}  // namespace

WinspoolWatch::WinspoolWatch(std::chrono::milliseconds poll, std::chrono::milliseconds stall_after)
    : PolledSpoolerWatch(std::make_unique<WinspoolQuestions>(), poll, stall_after) {}

}  // namespace nt
