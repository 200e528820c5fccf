/*
 * Gives the running executable's folder from the /proc/self/exe link, or the current directory if
 * that link cannot be read.
 */
#include "tunnel/shell/app_dir.h"

#include <filesystem>

namespace nt {

std::string app_dir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

}  // namespace nt
