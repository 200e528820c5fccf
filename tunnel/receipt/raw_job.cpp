/*
 * Turns a finished line buffer into the bytes to send. Ordinary templates are framed by printer
 * commands, with CR LF after each line including the feed lines; the logo template skips both and
 * yields the joined text.
 */
#include "tunnel/receipt/raw_job.h"

#include "tunnel/receipt/template_names.h"

namespace nt {
namespace {

constexpr size_t kFeedLines = 2;

size_t joined_size(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const auto& line : lines) n += line.size() + 2;
    return n;
}

}  // namespace

std::vector<std::string> buffer_lines(const std::vector<std::string>& lines, std::string_view template_name) {
    std::vector<std::string> out = lines;
    if (template_name != kLogoTemplate) out.resize(out.size() + kFeedLines);
    return out;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    out.reserve(joined_size(lines));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

std::string printer_output(const std::vector<std::string>& lines, std::string_view template_name) {
    if (template_name == kLogoTemplate) return join_lines(lines);
    const std::vector<std::string> buffer = buffer_lines(lines, template_name);
    std::string out;
    // joined_size counts two bytes of CR LF per line, which is exact here; the 5 covers the
    // two-byte opening and three-byte closing commands, so the string never regrows.
    out.reserve(joined_size(buffer) + 5);
    out += "\x1B\x40";
    for (const auto& line : buffer) {
        out += line;
        out += "\r\n";
    }
    out += "\x1D\x56\x01";
    return out;
}

}  // namespace nt
