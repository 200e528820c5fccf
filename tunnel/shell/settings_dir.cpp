#include "tunnel/shell/settings_dir.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tunnel/platform/utf8_path.h"

namespace nt {

void make_settings_dir(const std::string& dir) {
    std::error_code ec;
    // A new folder is the user's alone, as the configuration home asks.
    const std::filesystem::path path = utf8_path(dir);
    if (std::filesystem::create_directories(path, ec))
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    if (ec) throw std::runtime_error("cannot make the settings folder " + dir + ": " + ec.message());
}

}  // namespace nt
