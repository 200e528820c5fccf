#pragma once
#include <string>
#include <string_view>

namespace nt {

// Text from outside (the server's pairing code and link text, printer
// names, sale fields) as it may be written to a console or a log line:
// control characters and bytes that are not UTF-8 become visible escapes,
// so no terminal sequence runs and no line is forged. C0 controls and DEL
// as \n, \r, \t or \xNN; C1 controls (U+0080 to U+009F, which some
// terminals obey) as \u0080 to \u009f; a byte outside a UTF-8 sequence as
// \xNN. Everything else, backslashes included, stays as it is.
inline std::string visible_text(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continues = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const auto escape = [&](const char* prefix, unsigned char b) {
        out += prefix;
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        if (b == '\n' || b == '\r' || b == '\t') {
            out += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            escape("\\x", b);
            ++i;
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here; 0 for none
        // (overlong forms, surrogates and values past U+10FFFF are not).
        size_t length = 0;
        if (b >= 0xC2 && b <= 0xDF && continues(i + 1)) length = 2;
        else if (b == 0xE0 && continues(i + 1, 0xA0) && continues(i + 2)) length = 3;
        else if (((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) && continues(i + 1) && continues(i + 2))
            length = 3;
        else if (b == 0xED && continues(i + 1, 0x80, 0x9F) && continues(i + 2)) length = 3;
        else if (b == 0xF0 && continues(i + 1, 0x90) && continues(i + 2) && continues(i + 3)) length = 4;
        else if (b >= 0xF1 && b <= 0xF3 && continues(i + 1) && continues(i + 2) && continues(i + 3)) length = 4;
        else if (b == 0xF4 && continues(i + 1, 0x80, 0x8F) && continues(i + 2) && continues(i + 3)) length = 4;
        if (length == 0) {
            escape("\\x", b);
            ++i;
        } else if (b == 0xC2 && byte(i + 1) <= 0x9F) {
            escape("\\u00", byte(i + 1));
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace nt
