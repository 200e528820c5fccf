#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "tunnel/receipt/amount.h"
#include "tunnel/receipt/regional.h"

namespace nt {

// Writes an amount with a number mask such as "#,###.##", "#.###,##",
// "###,###,###.###", "#,###,##", "###" or "##0": a "," anywhere turns on
// thousands grouping, the '#'/'0' after the first "." are the optional/
// required decimals, a '0' before it forces that many integer digits.
// Separators printed are the regional ones; rounding is half away from zero.
std::string format_mask(Amount value, std::string_view mask, const Regional& rg);

// General format: up to 15 significant digits, no trailing zeros, the
// regional decimal separator, no grouping ("16830", "1.5").
std::string format_general(Amount value, const Regional& rg);

// Plain decimal digits with "-" for negatives.
std::string format_whole(int64_t value);

}  // namespace nt
