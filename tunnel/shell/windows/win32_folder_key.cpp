#include "tunnel/shell/windows/folder_key.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace nt {

std::wstring folder_key(const std::wstring& folder) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameW(folder.c_str(), n, full.data(), nullptr);
    }
    full.resize(n == 0 ? 0 : n);
    if (full.empty()) full = folder;
    for (wchar_t& c : full)
        if (c == L'/') c = L'\\';
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (wchar_t c : full) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t hex[17];
    swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace nt
