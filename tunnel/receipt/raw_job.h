#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nt {

// The two feed lines the output stage appends to every receipt but the
// logo template's, before it is sent.
void append_feed_lines(std::vector<std::string>& lines, std::string_view template_name);

// One raw printer job: ESC @, every line followed by CR LF, GS V 1.
std::string raw_job_bytes(const std::vector<std::string>& lines);

// The lines joined by CR LF, nothing after the last (what the image library gets).
std::string join_lines(const std::vector<std::string>& lines);

// What `render` writes for a finished buffer: the feed lines appended and
// framed as a raw job, or for the logo template the plain joined text.
std::string printer_output(std::vector<std::string> lines, std::string_view template_name);

}  // namespace nt
