#include "machinetag/machine_tag.h"

#include <windows.h>

namespace nt {
namespace {

constexpr const wchar_t* kKey = L"SOFTWARE\\Microsoft\\Cryptography";
constexpr const wchar_t* kValue = L"MachineGuid";

}  // namespace

std::optional<std::string> system_machine_id() {
    wchar_t buffer[256];
    DWORD size = sizeof buffer;
    // The 64-bit view: a 32-bit program would otherwise read a redirected key.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, kValue, RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string id;
    for (const wchar_t* p = buffer; *p; ++p) {
        if (*p > 0x7f) return std::nullopt;  // a GUID is plain ASCII
        if (*p != L' ' && *p != L'\t' && *p != L'\r' && *p != L'\n') id.push_back(static_cast<char>(*p));
    }
    if (id.empty()) return std::nullopt;
    return id;
}

std::string system_machine_id_source() { return "HKLM\\SOFTWARE\\Microsoft\\Cryptography\\MachineGuid"; }

}  // namespace nt
