#pragma once
#include <string>

namespace nt {

// Pulls a torn-off continuous form back to its printing position: the
// reverse paper feed ESC j 36, twelve times (36 bytes).
std::string rollback_bytes();

// The digits the hidden test button prints, with their line end.
inline constexpr const char* kTestPrintText = "12345678901234567890123456789012\r\n";

}  // namespace nt
