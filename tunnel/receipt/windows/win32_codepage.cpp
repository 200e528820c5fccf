#include "tunnel/receipt/codepage.h"

#include <windows.h>

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

namespace nt {
namespace {

constexpr char32_t kNone = 0xFFFFFFFF;

// "CP1252", "WINDOWS-1252", "IBM437", "ISO-8859-1" (any case) to the
// system's code page number; 0 when the name is none of these.
UINT code_page_number(const std::string& name) {
    std::string upper;
    for (char c : name) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    auto number_after = [&](std::string_view prefix) -> UINT {
        if (upper.size() <= prefix.size() || upper.compare(0, prefix.size(), prefix) != 0) return 0;
        UINT n = 0;
        const char* first = upper.data() + prefix.size();
        const char* last = upper.data() + upper.size();
        auto [end, ec] = std::from_chars(first, last, n);
        return ec == std::errc{} && end == last ? n : 0;
    };
    if (UINT n = number_after("ISO-8859-"); n >= 1 && n <= 15) return 28590 + n;
    for (std::string_view prefix : {"CP", "WINDOWS-", "IBM"})
        if (UINT n = number_after(prefix)) return n;
    return 0;
}

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
size_t utf8_length(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

// The code page's 256 bytes as the system maps them, both ways; built once,
// so converting needs no system call and every unmapped character is
// treated alike (no "best fit" look-alikes: a character the code page
// lacks prints as '?').
struct CodePage::Tables {
    std::array<char32_t, 256> to_unicode{};
    std::unordered_map<char32_t, char> from_unicode;
    // The code page writes the 128 ASCII characters as themselves (not so
    // EBCDIC's), so those need no look-up.
    bool ascii_as_is = true;
};

CodePage::CodePage(std::string name) : name_(std::move(name)), tables_(std::make_unique<Tables>()) {
    const UINT cp = code_page_number(name_);
    CPINFO info{};
    if (cp == 0 || !IsValidCodePage(cp) || !GetCPInfo(cp, &info))
        throw std::runtime_error("code page \"" + name_ + "\" is not known to this system");
    if (info.MaxCharSize != 1) throw std::runtime_error("code page \"" + name_ + "\" is not a single-byte code page");
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t wide[2];
        const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
        char32_t c = n == 1 ? static_cast<char32_t>(wide[0]) : kNone;
        // A byte the code page leaves undefined maps to nothing.
        if (b >= 0x80 && c >= 0x80 && c < 0xA0 && static_cast<int>(c) == b && cp != 28591) c = kNone;
        tables_->to_unicode[static_cast<size_t>(b)] = c;
        if (c != kNone) tables_->from_unicode.emplace(c, byte);
        if (b < 0x80 && c != static_cast<char32_t>(b)) tables_->ascii_as_is = false;
    }
    mark_controls();
}

CodePage::~CodePage() = default;

std::string CodePage::from_utf8(std::string_view in) const {
    std::string out;
    out.reserve(in.size());
    size_t pos = 0;
    while (pos < in.size()) {
        const auto lead = static_cast<unsigned char>(in[pos]);
        if (lead < 0x80) {
            if (tables_->ascii_as_is) {
                out.push_back(static_cast<char>(lead));
            } else {
                auto found = tables_->from_unicode.find(lead);
                out.push_back(found == tables_->from_unicode.end() ? '?' : found->second);
            }
            ++pos;
            continue;
        }
        const size_t len = utf8_length(lead);
        bool whole = len > 1 && pos + len <= in.size();
        for (size_t i = 1; whole && i < len; ++i)
            whole = (static_cast<unsigned char>(in[pos + i]) & 0xC0) == 0x80;
        if (!whole) {  // a stray or cut byte: one '?', then go on with the next byte
            out.push_back('?');
            ++pos;
            continue;
        }
        char32_t c = lead & (0xFF >> (len + 1));
        for (size_t i = 1; i < len; ++i) c = (c << 6) | (static_cast<unsigned char>(in[pos + i]) & 0x3F);
        const bool overlong = (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        auto found = (overlong || surrogate || c > 0x10FFFF) ? tables_->from_unicode.end()
                                                            : tables_->from_unicode.find(c);
        out.push_back(found == tables_->from_unicode.end() ? '?' : found->second);
        pos += len;
    }
    return out;
}

std::string CodePage::to_utf8(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        const char32_t c = tables_->to_unicode[static_cast<unsigned char>(b)];
        append_utf8(out, c == kNone ? U'?' : c);
    }
    return out;
}

}  // namespace nt
