#include "tunnel/shell/notification_sound_file.h"

#include <filesystem>
#include <system_error>

namespace nt {
namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 text in this program, on Windows too.
fs::path from_utf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string to_utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string notification_sound_file(const std::string& program_dir) {
    constexpr const char* kName = "ding-printer.wav";
    std::error_code ec;
    const fs::path here = fs::current_path(ec) / kName;
    if (!ec && fs::is_regular_file(here, ec)) return to_utf8(here);
    const fs::path beside = from_utf8(program_dir) / kName;
    if (fs::is_regular_file(beside, ec)) return to_utf8(beside);
    return {};
}

}  // namespace nt
