#pragma once
#include <filesystem>
#include <string>

namespace nt {

// A UTF-8 path as the file system's own: on Windows a plain std::string
// converts through the ANSI code page, which cannot name every folder.
inline std::filesystem::path utf8_path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace nt
