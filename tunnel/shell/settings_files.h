#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nt {

// The three small settings files that live beside the program.
inline constexpr std::string_view kDrawerSettingsFile = "setting_drawer.ini";
inline constexpr std::string_view kDrawerCommandFile = "setting_drawer2.ini";
inline constexpr std::string_view kLogoFile = "logo.ini";

// The largest settings file read (the ini too): far more than any holds.
inline constexpr uintmax_t kMaxSettingsFileBytes = 1024 * 1024;

// The file's lines (a line ends at CR, LF or CR LF); nothing when there is
// no file or it cannot be opened. Anything but a regular file of at most
// kMaxSettingsFileBytes is refused (BoundedFileError, naming it).
std::optional<std::vector<std::string>> read_settings_lines(const std::string& path);

// Line `number` (1-based); a line that does not exist reads as empty text.
std::string settings_line(const std::vector<std::string>& lines, size_t number);

// Replaces the file with the lines, each ended by CR LF. The text goes to a
// temporary file beside it first, which is then renamed over the old one, so
// a crash or power cut leaves either the old or the new file, never half of
// one. Throws with the path and the reason when it cannot.
void write_settings_lines(const std::string& path, const std::vector<std::string>& lines);

// "True"/"False" in any case, or a number (0 is false, anything else true).
// A blank before or after makes the text invalid.
std::optional<bool> parse_settings_bool(std::string_view text);
std::string settings_bool_text(bool value);

}  // namespace nt
