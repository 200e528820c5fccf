#include "tunnel/shell/station_lock.h"

#include <windows.h>

#include <filesystem>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/folder_key.h"

namespace nt {
namespace {

std::wstring mutex_name(const std::wstring& folder) {
    return L"Local\\norvane-tunnel-station-" + folder_key(folder);
}

std::string read_all(HANDLE file) {
    std::string text;
    char buffer[64];
    while (text.size() < 256) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(text.size());
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, &at) || n == 0) break;
        text.append(buffer, n);
    }
    return text;
}

std::string last_error_text() { return "Windows error " + std::to_string(GetLastError()); }

// The byte locked lies far beyond the text, so a second start can read who holds it.
OVERLAPPED locked_byte() {
    OVERLAPPED at{};
    at.OffsetHigh = 1;
    return at;
}

}  // namespace

struct StationLock::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    HANDLE mutex = nullptr;
    ~Handle() {
        if (mutex) CloseHandle(mutex);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

StationLock::StationLock(const std::string& folder, bool headless) : handle_(std::make_unique<Handle>()) {
    const std::wstring wide_folder = to_wide(folder);
    const std::string file = folder + "\\station.lock";
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(wide_folder), ignored);
    // Not inherited: a program the station starts must not keep its lock.
    handle_->file = CreateFileW((wide_folder + L"\\station.lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_->file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + file + ": " + last_error_text());
    OVERLAPPED at = locked_byte();
    if (!LockFileEx(handle_->file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING)
            throw StationAlreadyRunning(wait_for_station_holder([this] { return read_all(handle_->file); }));
        throw std::runtime_error("cannot lock " + file + ": " + last_error_text());
    }
    // The session's own mark beside the file's: found by name alone.
    handle_->mutex = CreateMutexW(nullptr, FALSE, mutex_name(wide_folder).c_str());
    if (handle_->mutex && GetLastError() == ERROR_ALREADY_EXISTS)
        throw StationAlreadyRunning(wait_for_station_holder([this] { return read_all(handle_->file); }));
    const std::string text = station_holder_text({static_cast<long>(GetCurrentProcessId()), headless});
    DWORD written = 0;
    if (SetFilePointer(handle_->file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !WriteFile(handle_->file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size() || !SetEndOfFile(handle_->file))
        throw std::runtime_error("cannot write " + file + ": " + last_error_text());
}

// The file stays: removing it would let a third start lock a new file
// while a second still holds the old one.
StationLock::~StationLock() = default;

}  // namespace nt
