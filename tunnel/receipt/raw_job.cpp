/*
 * Turns finished receipt lines into printer output. printer_output picks the path: the logo
 * template's lines are only joined as text, while other templates first get two empty lines and
 * are then framed with printer control bytes.
 */
#include "tunnel/receipt/raw_job.h"

#include "tunnel/receipt/template_names.h"

namespace nt {

void append_feed_lines(std::vector<std::string>& lines, std::string_view template_name) {
    if (template_name == kLogoTemplate) return;
    lines.emplace_back();
    lines.emplace_back();
}

namespace {

size_t joined_size(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const auto& line : lines) n += line.size() + 2;
    return n;
}

}  // namespace

std::string raw_job_bytes(const std::vector<std::string>& lines) {
    std::string out;
    // The 5 extra bytes are the 2-byte opening and the 3-byte closing sequence.
    out.reserve(joined_size(lines) + 5);
    out += "\x1B\x40";
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    out += "\x1D\x56\x01";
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

// Taking lines by value keeps the added feed lines out of the caller's buffer.
std::string printer_output(std::vector<std::string> lines, std::string_view template_name) {
    if (template_name == kLogoTemplate) return join_lines(lines);
    append_feed_lines(lines, template_name);
    return raw_job_bytes(lines);
}

}  // namespace nt
