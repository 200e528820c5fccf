#pragma once
#include <cstdint>
#include <string>

namespace nt {

// Indonesian words of a whole number, a blank before every word, up to the
// largest 64-bit number ("miliar" from 10^9, "triliun" from 10^12); throws
// JobError for a negative number.
std::string Terbilang(int64_t n);
// Capitalised words plus " Rupiah"; a negative number gives " Rupiah".
std::string terbilang_2(int64_t n);

}  // namespace nt
