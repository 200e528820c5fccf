#pragma once
#include <string>
#include <string_view>

namespace nt {

// UTF-8 to and from the UTF-16 the wide Windows calls take; bytes that are
// not UTF-8 become U+FFFD.
std::wstring to_wide(std::string_view utf8);
std::string from_wide(std::wstring_view wide);

// The system's message for an error code ("The system cannot find the file specified").
std::string system_error_text(unsigned long code);

}  // namespace nt
