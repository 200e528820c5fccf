/*
 * Turns small settings files into lines and back, and reads yes-or-no values. Reading takes the
 * whole bounded file into memory and then splits it; writing joins the lines with CR LF and leaves
 * the replacing to replace_file. No state is kept between calls.
 */
#include "tunnel/shell/settings_files.h"

#include <stdexcept>

#include "tunnel/common/bounded_file.h"
#include "tunnel/platform/utf8_path.h"
#include "tunnel/shell/file_replace.h"

namespace nt {
namespace {

// One optional sign, then digits with at most one dot: "-0.5" and "5." pass, while "+", ".",
// "1.2.3" and "1e3" do not.
bool is_number(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0, dots = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') ++digits;
        else if (s[i] == '.' && ++dots == 1) continue;
        else return false;
    }
    return digits > 0;
}

}  // namespace

std::optional<std::vector<std::string>> read_settings_lines(const std::string& path) {
    std::string text;
    try {
        text = read_bounded_file(utf8_path(path), kMaxSettingsFileBytes, "settings file", path);
    } catch (const BoundedFileError& e) {
        // Missing or unreadable: the defaults. Anything else is said.
        using Reason = BoundedFileError::Reason;
        if (e.reason() == Reason::Missing || e.reason() == Reason::Unreadable) return std::nullopt;
        throw;
    }
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF is one line end: without this skip "a\r\nb" would give "a", "" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    // Text after the last line end still counts as a line, but a final line end adds no empty one:
    // "a\r\n" gives just "a".
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string settings_line(const std::vector<std::string>& lines, size_t number) {
    return number >= 1 && number <= lines.size() ? lines[number - 1] : std::string();
}

void write_settings_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    replace_file(path, text, "settings file");
}

std::optional<bool> parse_settings_bool(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    // A number is zero exactly when all its digits are zeros.
    if (is_number(text)) return text.find_first_of("123456789") != std::string_view::npos;
    return std::nullopt;
}

std::string settings_bool_text(bool value) { return value ? "True" : "False"; }

}  // namespace nt
