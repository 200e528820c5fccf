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
    return m;
}

std::string group(const std::string& digits, char sep) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(sep);
        out.push_back(digits[i]);
    }
    return out;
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

    std::string int_digits = whole == 0 ? "" : std::to_string(whole);
    while (static_cast<int>(int_digits.size()) < m.min_integer_digits) int_digits.insert(0, "0");
    std::string frac_digits;
    if (m.max_decimals > 0) {
        frac_digits = std::to_string(frac);
        frac_digits.insert(0, static_cast<size_t>(m.max_decimals) - frac_digits.size(), '0');
        while (static_cast<int>(frac_digits.size()) > m.min_decimals && frac_digits.back() == '0')
            frac_digits.pop_back();
    }
    std::string out = m.grouping ? group(int_digits, rg.thousands_separator) : int_digits;
    if (!frac_digits.empty()) {
        out.push_back(rg.decimal_separator);
        out += frac_digits;
    }
    if (negative && scaled != 0) out.insert(0, "-");
    return out;
}

std::string format_general(Amount value, const Regional& rg) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value.to_double());
    std::string out = buf;
    for (char& c : out)
        if (c == '.') c = rg.decimal_separator;
    return out;
}

std::string format_whole(int64_t value) { return std::to_string(value); }

}  // namespace nt
