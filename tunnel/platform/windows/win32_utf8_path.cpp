#include "tunnel/platform/utf8_path.h"

#include "tunnel/platform/windows/wide_text.h"

namespace nt {

std::filesystem::path utf8_path(std::string_view text) { return std::filesystem::path(to_wide(text)); }

std::string utf8_text(const std::filesystem::path& path) { return from_wide(path.native()); }

}  // namespace nt
