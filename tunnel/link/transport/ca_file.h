#pragma once
#include <cstdint>
#include <string>

namespace nt {

// The largest ca-file read: a whole system bundle of authorities is a
// fraction of it.
inline constexpr uintmax_t kMaxCaFileBytes = 4 * 1024 * 1024;

// The message for a ca-file setting that gives no authority, and why.
std::string ca_file_failure(const std::string& ca_file, const std::string& why);

// The text of the ca-file (a UTF-8 path), read only when it is a regular
// file of at most kMaxCaFileBytes; std::invalid_argument otherwise.
std::string read_ca_file(const std::string& ca_file);

}  // namespace nt
