#pragma once
#include <string>

namespace nt {

// The directory of the running program file, without the final separator.
std::string app_dir();

}  // namespace nt
