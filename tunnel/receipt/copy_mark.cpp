#include "tunnel/receipt/copy_mark.h"

#include <algorithm>

#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/template_widths.h"

namespace nt {
namespace {

constexpr std::string_view kInitialise = "\x1B\x40";  // ESC @
constexpr std::string_view kCodePage = "\x1B\x74";    // ESC t n
constexpr std::string_view kCut = "\x1D\x56";          // GS V

// Where the receipt's text begins: after ESC @ and an ESC t n that follows it.
size_t text_start(std::string_view job) {
    size_t at = kInitialise.size();
    if (job.substr(at, kCodePage.size()) == kCodePage && job.size() >= at + kCodePage.size() + 1)
        at += kCodePage.size() + 1;
    return at;
}

// The widest line between the text's start and the cut.
int widest_line(std::string_view text) {
    const size_t cut = text.rfind(kCut);
    if (cut != std::string_view::npos) text = text.substr(0, cut);
    size_t widest = 0;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        widest = std::max(widest, std::min(end, text.size()));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return static_cast<int>(widest);
}

}  // namespace

std::string copy_mark_line(std::string_view mark, int width) { return rata_tengah(mark, width, " "); }

MarkedCopy marked_copy(std::string_view job, std::string_view template_name, std::string_view mark) {
    if (mark.empty() || job.substr(0, kInitialise.size()) != kInitialise) return {std::string(job), false};
    const size_t start = text_start(job);
    const int width = template_width(template_name)
                          .value_or(std::max(widest_line(job.substr(start)), static_cast<int>(mark.size())));
    std::string out;
    out.reserve(job.size() + static_cast<size_t>(width) + 2);
    out.append(job.substr(0, start));
    out += copy_mark_line(mark, width);
    out += "\r\n";
    out.append(job.substr(start));
    return {std::move(out), true};
}

}  // namespace nt
