/*
 * Looks for the sound file in two folders in turn; a failed lookup counts as not found.
 */
#include "tunnel/shell/notification_sound_file.h"

#include <filesystem>
#include <system_error>

#include "tunnel/platform/utf8_path.h"

namespace nt {

namespace fs = std::filesystem;

std::string notification_sound_file(const std::string& program_dir) {
    constexpr const char* kName = "ding-printer.wav";
    std::error_code ec;
    const fs::path here = fs::current_path(ec) / kName;
    // ec still holds current_path's result here: without a current folder, the program's folder is
    // tried next.
    if (!ec && fs::is_regular_file(here, ec)) return utf8_text(here);
    const fs::path beside = utf8_path(program_dir) / kName;
    if (fs::is_regular_file(beside, ec)) return utf8_text(beside);
    return {};
}

}  // namespace nt
