#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tunnel/receipt/regional.h"

namespace nt {

// Fixed-point money and quantity: a 64-bit count of ten-thousandths.
// Arithmetic that leaves the range throws JobError instead of wrapping.
class Amount {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Amount() = default;
    static constexpr Amount from_raw(int64_t ten_thousandths) { return Amount(ten_thousandths); }
    static Amount from_int(int64_t whole);

    // Reads "  -1234.5 " style text with the given decimal separator
    // (no grouping characters; an exponent such as "1E3" is accepted).
    // More than four decimals are rounded half away from zero.
    static std::optional<Amount> parse(std::string_view text, char decimal_separator);
    static std::optional<Amount> parse(std::string_view text, const Regional& rg) {
        return parse(text, rg.decimal_separator);
    }

    constexpr int64_t raw() const { return v_; }
    double to_double() const { return static_cast<double>(v_) / kScale; }

    // Rounded to a whole number, halves away from zero.
    int64_t round_to_whole() const;

    Amount operator+(Amount o) const;
    Amount operator-(Amount o) const;
    Amount operator-() const;
    Amount& operator+=(Amount o) { return *this = *this + o; }
    // Product and quotient rounded to four decimals, halves away from zero.
    Amount operator*(Amount o) const;
    Amount operator/(Amount o) const;  // throws JobError on division by zero

    constexpr auto operator<=>(const Amount&) const = default;

private:
    constexpr explicit Amount(int64_t v) : v_(v) {}
    int64_t v_ = 0;
};

}  // namespace nt
