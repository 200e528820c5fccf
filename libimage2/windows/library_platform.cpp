#include "libimage2/library_platform.h"

#include <windows.h>

#include "tunnel/platform/windows/wide_text.h"

namespace nt::logo {
namespace {

bool is_utf8(const std::string& text) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                               0) > 0;
}

std::wstring from_ansi(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

}  // namespace

std::filesystem::path library_folder() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&library_folder), &self))
        return ".";
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(self, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return ".";
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);  // a long path: ask again with room for it
    }
    return std::filesystem::path(name).parent_path();
}

// The station passes paths as UTF-8; a program that passes them in the
// ANSI code page is understood too (its non-ASCII text is seldom UTF-8).
std::filesystem::path file_path(const std::string& program_text) {
    if (program_text.empty()) return {};
    return std::filesystem::path(is_utf8(program_text) ? to_wide(program_text) : from_ansi(program_text));
}

}  // namespace nt::logo
