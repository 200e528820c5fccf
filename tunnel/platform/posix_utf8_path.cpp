#include "tunnel/platform/utf8_path.h"

namespace nt {

// POSIX paths are bytes: what the program holds is what the system takes.
std::filesystem::path utf8_path(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::string utf8_text(const std::filesystem::path& path) { return path.string(); }

}  // namespace nt
