/*
 * Reads, shifts and writes local dates. Parsing checks the fields against the calendar; shifting
 * turns the date into a day count, adds to it and converts back, which settles month ends and leap
 * years without special cases. Formatting walks a mask from left to right and swaps each token for
 * a field or a regional separator.
 */
#include "tunnel/receipt/date_format.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace nt {
namespace {

std::string two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// i must not lie beyond the end of s, or substr throws. Near the end substr gives a shorter text,
// which then fails the comparison.
bool starts(std::string_view s, size_t i, std::string_view tok) { return s.substr(i, tok.size()) == tok; }

bool valid(const LocalTime& t) {
    // February is listed with 29 days; the leap test below refuses the 29th in common years.
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > days[t.month - 1]) return false;
    bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    if (t.month == 2 && t.day == 29 && !leap) return false;
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // its year.
    y -= m <= 2;
    // Integer division rounds towards zero, so negative years are shifted by 399 to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March as 0, and the formula gives the days before each: 0, 31, 61, 92 and
    // so on.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 counts as year 1969 with era 4, yoe 369 and doy 306, so doe is 135080; 584388 +
    // 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing by 365, so the last day of a leap
    // year is not taken for the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

}  // namespace

std::optional<LocalTime> plus_days(const LocalTime& t, int64_t days) {
    // Years 1 to 9999 span fewer than 3.7 million days: anything beyond leaves them.
    constexpr int64_t kSpan = 3'700'000;
    // Bounding days before the addition also keeps the sum within 64 bits.
    if (days > kSpan || days < -kSpan) return std::nullopt;
    int64_t y = 0, m = 0, d = 0;
    civil_from_days(days_from_civil(t.year, t.month, t.day) + days, y, m, d);
    if (y < 1 || y > 9999) return std::nullopt;
    // Starts from a copy so that the time of day carries over.
    LocalTime out = t;
    out.year = static_cast<int>(y);
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    return out;
}

LocalTime LocalTime::parse(std::string_view text) {
    LocalTime t;
    std::string s(text);
    char tail = 0;
    int n = std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                        &t.minute, &t.second, &tail);
    // The extra %c makes the count 7 when text follows the seconds. sscanf also takes short fields
    // such as "2024-1-05", so the length of 19 is what insists on the leading zeros.
    if (n != 6 || s.size() != 19 || !valid(t))
        throw std::invalid_argument("\"" + s + "\" is not a date and time of the form YYYY-MM-DD HH:MM:SS");
    return t;
}

// t must hold a month from 1 to 12, because it indexes the month names.
std::string format_datetime(const LocalTime& t, std::string_view mask, const Regional& rg) {
    std::string out;
    // Set by "hh" and kept across separators until an "mm" uses it up: "hh:mm dd/mm" gives minutes
    // first, then the month.
    bool after_hour = false;
    for (size_t i = 0; i < mask.size();) {
        // Longer tokens are tried before their own beginnings; with "yy" first, "yyyy" would print
        // the two-digit year twice.
        if (starts(mask, i, "yyyy")) { char b[16]; std::snprintf(b, sizeof b, "%04d", t.year); out += b; i += 4; }
        else if (starts(mask, i, "yy")) { out += two(t.year % 100); i += 2; }
        else if (starts(mask, i, "mmmm")) { out += rg.month_names[static_cast<size_t>(t.month - 1)]; i += 4; }
        else if (starts(mask, i, "mm")) { out += after_hour ? two(t.minute) : two(t.month); after_hour = false; i += 2; }
        else if (starts(mask, i, "dd")) { out += two(t.day); i += 2; }
        else if (starts(mask, i, "hh")) { out += two(t.hour); after_hour = true; i += 2; }
        else if (starts(mask, i, "nn")) { out += two(t.minute); i += 2; }
        else if (starts(mask, i, "ss")) { out += two(t.second); i += 2; }
        else if (mask[i] == '/') { out.push_back(rg.date_separator); ++i; }
        else if (mask[i] == ':') { out.push_back(rg.time_separator); ++i; }
        else { out.push_back(mask[i]); ++i; }
    }
    return out;
}

}  // namespace nt
