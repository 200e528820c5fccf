#pragma once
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

}  // namespace nt
