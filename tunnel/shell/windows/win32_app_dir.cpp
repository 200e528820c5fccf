#include "tunnel/shell/app_dir.h"

#include <windows.h>

#include <filesystem>
#include <vector>

#include "tunnel/platform/windows/wide_text.h"

namespace nt {

std::string app_dir() {
    // Grown until the whole path fits (long paths exceed MAX_PATH).
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return from_wide(std::filesystem::current_path().native());
        if (n < buffer.size()) {
            const std::wstring exe(buffer.data(), n);
            return from_wide(exe.substr(0, exe.find_last_of(L"\\/")));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace nt
