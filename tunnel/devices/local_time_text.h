#pragma once
#include <string>

namespace nt {

// A moment given in milliseconds since 1970 (UTC) as the station's local
// time, "YYYY-MM-DD HH:MM:SS": when a sale was, for the cashier.
std::string local_time_text(long long unix_ms);

}  // namespace nt
