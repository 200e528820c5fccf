#include "tunnel/devices/local_time_text.h"

#include <cstdio>
#include <ctime>

namespace nt {

std::string local_time_text(long long unix_ms) {
    // Floor division: a moment before 1970 belongs to the second before it.
    const std::time_t s = static_cast<std::time_t>(unix_ms / 1000 - (unix_ms % 1000 < 0 ? 1 : 0));
    std::tm t{};
    localtime_r(&s, &t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

}  // namespace nt
