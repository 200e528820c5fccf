/*
 * Does decimal arithmetic on 64-bit counts of ten-thousandths. Operators form their result in 128
 * bits, round it there where needed, and then narrow it through one range check that throws.
 * Reading text first tries a 64-bit path for plain numbers and falls back to a 128-bit one for
 * blanks, exponents and longer digit strings; unreadable or too large text gives an empty result,
 * not an exception.
 */
#include "tunnel/receipt/amount.h"

#include <limits>

#include "tunnel/receipt/job_error.h"

namespace nt {
namespace {

using i128 = __int128;

Amount checked(i128 v) {
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        throw JobError("amount out of range");
    return Amount::from_raw(static_cast<int64_t>(v));
}

// n / d rounded to the nearest integer, halves away from zero (d != 0).
i128 div_round(i128 n, i128 d) {
    bool neg = (n < 0) != (d < 0);
    i128 an = n < 0 ? -n : n;
    i128 ad = d < 0 ? -d : d;
    i128 q = an / ad;
    // Doubling the remainder tests for a half without fractions. For 25000 / 10000, q is 2 and the
    // remainder 5000, so q becomes 3; as the sign is put back afterwards, -25000 gives -3.
    if (2 * (an % ad) >= ad) ++q;
    return neg ? -q : q;
}

}  // namespace

Amount Amount::from_int(int64_t whole) { return checked(static_cast<i128>(whole) * kScale); }

// Dividing by the scale can only shrink the value, so this cast needs no range check.
int64_t Amount::round_to_whole() const { return static_cast<int64_t>(div_round(v_, kScale)); }

Amount Amount::operator+(Amount o) const { return checked(static_cast<i128>(v_) + o.v_); }
Amount Amount::operator-(Amount o) const { return checked(static_cast<i128>(v_) - o.v_); }
// Widening comes first because the lowest 64-bit value has no positive counterpart in 64 bits; it
// ends in the range error.
Amount Amount::operator-() const { return checked(-static_cast<i128>(v_)); }

Amount Amount::operator*(Amount o) const {
    // The raw product carries the scale twice, so one is divided out: 1.5 * 2 is 15000 * 20000 =
    // 300000000, and over 10000 that is 30000, or 3.
    return checked(div_round(static_cast<i128>(v_) * o.v_, kScale));
}

Amount Amount::operator/(Amount o) const {
    if (o.v_ == 0) throw JobError("division by zero");
    // Scaling the dividend first keeps the four decimals: 1 / 3 is 100000000 / 30000 = 3333, or
    // 0.3333.
    return checked(div_round(static_cast<i128>(v_) * kScale, o.v_));
}

namespace {

// The common shape of an amount, "[+-]D[.DDDD]" with at most 14 integer and
// 4 decimal digits, read in 64-bit arithmetic; empty for anything else,
// which the exact reading below then decides.
std::optional<Amount> parse_plain(std::string_view text, char decimal_separator) {
    size_t i = 0;
    const size_t n = text.size();
    bool neg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    const size_t int_start = i;
    int64_t v = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Fourteen integer digits and four decimals stay below 10^18, so v cannot overflow 64
        // bits.
        if (i - int_start == 14) return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    if (i == int_start) return std::nullopt;
    int decimals = 0;
    if (i < n && text[i] == decimal_separator) {
        for (++i; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (++decimals > 4) return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
    }
    if (i != n) return std::nullopt;
    // Pads to four decimals: "12.5" arrives as 125 with one decimal and leaves as 125000.
    for (; decimals < 4; ++decimals) v *= 10;
    return Amount::from_raw(neg ? -v : v);
}

}  // namespace

std::optional<Amount> Amount::parse(std::string_view text, char decimal_separator) {
    if (auto plain = parse_plain(text, decimal_separator)) return plain;
    size_t i = 0, n = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && blank(text[i])) ++i;
    while (n > i && blank(text[n - 1])) --n;
    bool neg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    // Digits are gathered exactly; 40 significant digits is far beyond any amount.
    i128 mantissa = 0;
    int exponent = 0;  // value = mantissa * 10^exponent
    bool any_digit = false;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        any_digit = true;
        // The bound leaves room for one more factor of ten in 128 bits. Later integer digits only
        // raise the exponent, which keeps the magnitude.
        if (mantissa < (i128(1) << 100)) mantissa = mantissa * 10 + (text[i] - '0');
        else ++exponent;
    }
    if (i < n && text[i] == decimal_separator) {
        ++i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            any_digit = true;
            // Decimals past the bound are dropped, and the exponent stays as it is.
            if (mantissa < (i128(1) << 100)) { mantissa = mantissa * 10 + (text[i] - '0'); --exponent; }
        }
    }
    if (!any_digit) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) eneg = text[i++] == '-';
        if (i >= n) return std::nullopt;
        int e = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Digits stop counting once e reaches 10000, so a long exponent cannot overflow int;
            // the loop still consumes them.
            if (e < 10000) e = e * 10 + (text[i] - '0');
        }
        exponent += eneg ? -e : e;
    }
    if (i != n) return std::nullopt;
    // Scale to ten-thousandths.
    int shift = exponent + 4;
    i128 v = mantissa;
    // Zero skips the scaling, so "0E9999" reads as zero without looping.
    if (v != 0) {
        if (shift > 0) {
            for (int k = 0; k < shift; ++k) {
                v *= 10;
                // Testing after each factor of ten stops the loop long before 128 bits could
                // overflow, however large the exponent.
                if (v > i128(std::numeric_limits<int64_t>::max())) return std::nullopt;
            }
        } else if (shift < 0) {
            if (shift < -40) v = 0;
            else {
                i128 d = 1;
                for (int k = 0; k < -shift; ++k) d *= 10;
                v = div_round(v, d);
            }
        }
    }
    if (v > i128(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return Amount::from_raw(static_cast<int64_t>(neg ? -v : v));
}

}  // namespace nt
