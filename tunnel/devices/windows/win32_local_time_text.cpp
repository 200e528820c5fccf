#include "tunnel/devices/local_time_text.h"

#include <windows.h>

#include <cstdio>

namespace nt {

std::string local_time_text(long long unix_ms) {
    // FILETIME counts 100 ns steps from 1601.
    const unsigned long long ticks = static_cast<unsigned long long>(unix_ms + 11644473600000LL) * 10000ULL;
    const FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{}, local{};
    if (!FileTimeToSystemTime(&file, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay,
                  local.wHour, local.wMinute, local.wSecond);
    return text;
}

}  // namespace nt
