#pragma once
#include <cstdint>
#include <string>

namespace nt {

// Indonesian words of a whole number, a blank before every word; throws
// JobError for a negative number; 1000000000 and above give "".
std::string Terbilang(int32_t n);
// Capitalised words plus " Rupiah"; a negative number gives " Rupiah".
std::string terbilang_2(int32_t n);

}  // namespace nt
