#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace nt {

// Paths are UTF-8 text in the program. A file call takes them as a path
// made here: on Windows from wide text, so no call reads them in the ANSI
// code page; elsewhere byte for byte.
std::filesystem::path utf8_path(std::string_view text);
std::string utf8_text(const std::filesystem::path& path);

}  // namespace nt
