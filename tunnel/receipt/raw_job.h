#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/receipt/render.h"

namespace nt {

// The line buffer as the output stage leaves it: every template but the
// logo template gets two empty feed lines after its footer. This is what
// the window shows and what the printer gets.
std::vector<std::string> buffer_lines(const std::vector<std::string>& lines, std::string_view template_name);
inline std::vector<std::string> buffer_lines(const RenderedJob& job) {
    return buffer_lines(job.lines, job.template_name);
}

// The lines joined by CR LF, nothing after the last (what the image library gets).
std::string join_lines(const std::vector<std::string>& lines);

// The bytes a rendered job sends, the one recipe for the station and for
// `render`: ESC @, every line of buffer_lines followed by CR LF, GS V 1;
// for the logo template the plain joined text the image library gets.
std::string printer_output(const std::vector<std::string>& lines, std::string_view template_name);
inline std::string printer_output(const RenderedJob& job) { return printer_output(job.lines, job.template_name); }

}  // namespace nt
