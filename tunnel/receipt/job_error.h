#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace nt {

// A print job that cannot be rendered. The message names what was wrong
// (key, row, column) so a shop worker or an integrator can act on it.
class JobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How messages name a key of the print document: job key "kembali".
inline std::string key_name(std::string_view key) { return "job key \"" + std::string(key) + "\""; }

// The part of a bad value a message quotes: its first 40 bytes, cut before a
// UTF-8 sequence rather than inside it, and "..." when there is more, so a
// huge value never fills a message box or the log.
inline std::string short_part(std::string_view text) {
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return std::string(text);
    size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

}  // namespace nt
