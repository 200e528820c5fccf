#include "tunnel/shell/settings_dir.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace nt {

void make_settings_dir(const std::string& dir) {
    std::error_code ec;
    // A new folder is the user's alone, as the configuration home asks.
    if (std::filesystem::create_directories(dir, ec))
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    if (ec) throw std::runtime_error("cannot make the settings folder " + dir + ": " + ec.message());
}

}  // namespace nt
