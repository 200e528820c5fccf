// The local clock of date_format.h, from the C library's local time.
#include "tunnel/receipt/date_format.h"

#include <ctime>

namespace nt {

LocalTime LocalTime::now() {
    std::time_t s = std::time(nullptr);
    std::tm tm{};
    localtime_r(&s, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace nt
