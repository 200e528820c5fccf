#include "tunnel/receipt/number_format.h"

#include <cstdio>

namespace nt {
namespace {

struct MaskShape {
    bool grouping = false;
    int min_integer_digits = 0;
    int max_decimals = 0;
    int min_decimals = 0;
};

MaskShape read_mask(std::string_view mask) {
    MaskShape m;
    bool after_point = false;
    for (char c : mask) {
        if (c == ',') m.grouping = true;
        else if (c == '.' && !after_point) after_point = true;
        else if (c == '#' || c == '0') {
            if (after_point) {
                ++m.max_decimals;
                if (c == '0') m.min_decimals = m.max_decimals;
            } else if (c == '0') {
                ++m.min_integer_digits;
            }
        }
    }
    if (m.max_decimals > 4) m.max_decimals = 4;  // an Amount holds four decimals
    if (m.min_decimals > 4) m.min_decimals = 4;
    if (m.min_integer_digits > 40) m.min_integer_digits = 40;  // no mask of ours asks for more
    return m;
}

}  // namespace

std::string format_mask(Amount value, std::string_view mask, const Regional& rg) {
    const MaskShape m = read_mask(mask);
    const bool negative = value.raw() < 0;
    // Work on the magnitude in unsigned arithmetic: INT64_MIN has no positive twin.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(value.raw()) : static_cast<uint64_t>(value.raw());
    uint64_t unit = 1;
    for (int i = m.max_decimals; i < 4; ++i) unit *= 10;
    uint64_t scaled = mag / unit + ((mag % unit) * 2 >= unit ? 1 : 0);  // in 10^-max_decimals
    uint64_t frac_unit = 1;
    for (int i = 0; i < m.max_decimals; ++i) frac_unit *= 10;
    uint64_t whole = scaled / frac_unit;
    uint64_t frac = scaled % frac_unit;

    // Written backwards into a buffer that holds the longest case: 40 forced
    // integer digits, their grouping, the sign and four decimals.
    const int integer_digits_wanted = m.min_integer_digits;
    char buf[64];
    char* const end = buf + sizeof buf;
    char* p = end;
    int frac_len = m.max_decimals;
    uint64_t f = frac;
    while (frac_len > m.min_decimals && f % 10 == 0) {
        f /= 10;
        --frac_len;
    }
    if (frac_len > 0) {
        for (int i = 0; i < frac_len; ++i, f /= 10) *--p = static_cast<char>('0' + f % 10);
        *--p = rg.decimal_separator;
    }
    int digits = 0;
    for (uint64_t w = whole; w != 0 || digits < integer_digits_wanted; w /= 10) {
        if (m.grouping && digits > 0 && digits % 3 == 0) *--p = rg.thousands_separator;
        *--p = static_cast<char>('0' + w % 10);
        ++digits;
    }
    if (negative && scaled != 0) *--p = '-';
    return std::string(p, end);
}

std::string format_general(Amount value, const Regional& rg) {
    // Up to 15 digits in all, the fixed-point value is exactly what "%.15G"
    // would print of it; written directly, as quantities are on every row.
    constexpr int64_t kExactBelow = 1'000'000'000'000'000;  // 15 digits of ten-thousandths
    if (value.raw() > -kExactBelow && value.raw() < kExactBelow) {
        const bool negative = value.raw() < 0;
        const uint64_t mag = static_cast<uint64_t>(negative ? -value.raw() : value.raw());
        char digits[24];
        char* const end = digits + sizeof digits;
        char* p = end;
        uint64_t frac = mag % Amount::kScale;
        int frac_len = 4;
        while (frac_len > 0 && frac % 10 == 0) {
            frac /= 10;
            --frac_len;
        }
        for (int i = 0; i < frac_len; ++i, frac /= 10) *--p = static_cast<char>('0' + frac % 10);
        if (frac_len > 0) *--p = rg.decimal_separator;
        uint64_t whole = mag / Amount::kScale;
        do {
            *--p = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        if (negative) *--p = '-';
        return std::string(p, end);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value.to_double());
    std::string out = buf;
    for (char& c : out)
        if (c == '.') c = rg.decimal_separator;
    return out;
}

std::string format_whole(int64_t value) { return std::to_string(value); }

}  // namespace nt
