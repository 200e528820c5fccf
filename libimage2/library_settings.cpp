/*
 * Turns key=value text into a LibrarySettings, beginning with the defaults and overwriting them
 * line by line. read_library_settings fetches the text under a size limit and hands it to
 * parse_library_settings, which trims each line and passes its key and value to apply. A rejected
 * line does not stop the parse: it goes into the ignored list and the lines after it still count.
 */
#include "libimage2/library_settings.h"

#include <charconv>
#include <sstream>

#include "tunnel/common/bounded_file.h"
#include "tunnel/platform/utf8_path.h"

namespace nt::logo {
namespace {

std::string trimmed(const std::string& s) {
    // Trimming the carriage return lets files with Windows line ends parse the same way.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Applies one setting; false when the key or its value is not known.
bool apply(LibrarySettings& settings, const std::string& key, const std::string& value) {
    if (key == "printer") {
        settings.printer = value;
    } else if (key == "language") {
        if (value == "9-pin") settings.language = PrinterLanguage::Escp9Pin;
        else if (value == "24-pin") settings.language = PrinterLanguage::Escp24Pin;
        else if (value == "thermal") settings.language = PrinterLanguage::EscPos;
        else return false;
    } else if (key == "dithering") {
        if (value == "auto") settings.dithering = Dithering::Auto;
        else if (value == "on") settings.dithering = Dithering::On;
        else if (value == "off") settings.dithering = Dithering::Off;
        else return false;
    } else if (key == "threshold") {
        int n = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The whole value must be a number from 1 to 255: "128x" leaves end short of the last
        // character, and "300" parses but is out of range.
        if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 255) return false;
        settings.threshold = n;
    } else if (key == "form-feed") {
        if (value == "81") settings.form_feed = FormFeed::On81;
        else if (value == "always") settings.form_feed = FormFeed::Always;
        else if (value == "never") settings.form_feed = FormFeed::Never;
        else return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

LibrarySettings parse_library_settings(const std::string& text) {
    LibrarySettings settings;
    std::istringstream lines(text);
    std::string line;
    // For a repeated key the last accepted value holds: threshold=100 and then threshold=300 stays
    // at 100.
    while (std::getline(lines, line)) {
        line = trimmed(line);
        // A "#" further along is part of the value, so "threshold=90 # dark" is rejected.
        if (line.empty() || line[0] == '#') continue;
        // Only the first "=" splits the line, so a printer name may contain more of them.
        const auto equals = line.find('=');
        if (equals == std::string::npos ||
            !apply(settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)))) {
            settings.ignored.push_back(line);
        }
    }
    return settings;
}

LibrarySettings read_library_settings(const std::filesystem::path& path) {
    // The largest settings file: far more than its few keys.
    constexpr uintmax_t kMaxBytes = 64 * 1024;
    try {
        return parse_library_settings(read_bounded_file(path, kMaxBytes, "settings file", utf8_text(path)));
    } catch (const BoundedFileError& e) {
        // Without the file its defaults hold; a file that is not read is said in the result.
        LibrarySettings settings;
        // An unreadable file is passed over as quietly as a missing one; other reasons, such as
        // excess size, leave their message in ignored.
        if (e.reason() != BoundedFileError::Reason::Missing && e.reason() != BoundedFileError::Reason::Unreadable)
            settings.ignored.push_back(e.what());
        return settings;
    }
}

}  // namespace nt::logo
