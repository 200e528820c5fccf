#include "tunnel/shell/settings_dir.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <stdexcept>

#include "tunnel/platform/windows/wide_text.h"

namespace nt {
namespace {

constexpr const wchar_t* kFolderName = L"norvane-tunnel";

// Chosen once, at the start of a service, before any folder is asked for:
// which account the process runs as is the whole program's.
std::atomic<bool> g_machine_folders{false};

// Whether this user may create files there: the folder's access rules
// answer that only by trying, so a scratch file is made and gone at once.
bool writable(const std::wstring& folder) {
    const std::wstring probe = folder + L"\\.norvane-tunnel-write-check";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool portable_copy(const std::string& program_dir) {
    const std::wstring folder = to_wide(program_dir);
    const std::wstring marker = folder + L"\\" + to_wide(kPackagedMarkerFile);
    return GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES && writable(folder);
}

std::string known_folder(const KNOWNFOLDERID& id, const std::string& what) {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::wstring folder = SUCCEEDED(result) && path ? std::wstring(path) : std::wstring();
    CoTaskMemFree(path);
    if (folder.empty()) throw std::runtime_error("no application data folder for the " + what);
    return from_wide(folder + L"\\" + kFolderName);
}

}  // namespace

void use_machine_folders() { g_machine_folders = true; }

std::string settings_dir(const std::string& program_dir) {
    if (g_machine_folders) return known_folder(FOLDERID_ProgramData, "service's settings");
    if (portable_copy(program_dir)) return program_dir;
    return known_folder(FOLDERID_RoamingAppData, "settings files");
}

std::string state_dir(const std::string& program_dir) {
    if (g_machine_folders) return known_folder(FOLDERID_ProgramData, "service's print spool and log");
    if (portable_copy(program_dir)) return program_dir;
    return known_folder(FOLDERID_LocalAppData, "print spool and the log");
}

std::string spool_dir(const std::string& program_dir) { return state_dir(program_dir) + "\\spool"; }

std::string log_file(const std::string& program_dir) { return state_dir(program_dir) + "\\station.log"; }

}  // namespace nt
