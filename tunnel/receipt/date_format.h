#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tunnel/receipt/regional.h"

namespace nt {

// A local date and time, as read from the clock when a job is read.
struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    static LocalTime now();
    // "YYYY-MM-DD HH:MM:SS"; throws std::invalid_argument on anything else.
    static LocalTime parse(std::string_view text);
};

// Writes t with a date/time mask: "hh:mm:ss", "dd/mm/yyyy", "dd/mm/yy",
// "dd-mm-yyyy", "dd mmmm yyyy"... "mm" right after "hh" means minutes,
// "/" and ":" are the regional separators, other characters are literal.
std::string format_datetime(const LocalTime& t, std::string_view mask, const Regional& rg);

// The same time of day `days` calendar days later (earlier when negative);
// nothing when the date would leave the years 1 to 9999.
std::optional<LocalTime> plus_days(const LocalTime& t, int64_t days);

}  // namespace nt
