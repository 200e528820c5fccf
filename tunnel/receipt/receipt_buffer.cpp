/*
 * Splits added text at CR LF so that each stored entry is one line; a lone CR or LF stays inside
 * its line.
 */
#include "tunnel/receipt/receipt_buffer.h"

namespace nt {

void ReceiptBuffer::add(std::string_view text) {
    size_t start = 0;
    for (;;) {
        size_t pos = text.find("\r\n", start);
        if (pos == std::string_view::npos) {
            // Text ending in CR LF leaves an empty last line here.
            lines_.emplace_back(text.substr(start));
            return;
        }
        lines_.emplace_back(text.substr(start, pos - start));
        start = pos + 2;
    }
}

void ReceiptBuffer::add(std::string&& text) {
    if (text.find("\r\n") != std::string::npos) return add(std::string_view(text));
    lines_.push_back(std::move(text));
}

}  // namespace nt
