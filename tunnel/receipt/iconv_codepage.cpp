#include "tunnel/receipt/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace nt {
namespace {

iconv_t open_or_throw(const std::string& to, const std::string& from, const std::string& cp) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("code page \"" + cp + "\" is not known to this system");
    return cd;
}

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
size_t utf8_length(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}

bool valid_sequence(std::string_view in, size_t pos, size_t len) {
    if (pos + len > in.size()) return false;
    for (size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(in[pos + i]) & 0xC0) != 0x80) return false;
    return true;
}

// Runs iconv over the whole input; every character it cannot convert (or
// cannot decode) becomes one '?'.
std::string convert(iconv_t cd, std::string_view in, bool input_is_utf8) {
    std::string out;
    out.reserve(in.size() * (input_is_utf8 ? 1 : 2));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t pos = 0;
    char buf[4096];
    while (pos < in.size()) {
        char* src = const_cast<char*>(in.data() + pos);
        size_t src_left = in.size() - pos;
        char* dst = buf;
        size_t dst_left = sizeof buf;
        size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf, static_cast<size_t>(dst - buf));
        pos = in.size() - src_left;
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one character of input.
        size_t skip = 1;
        if (input_is_utf8) {
            size_t len = utf8_length(static_cast<unsigned char>(in[pos]));
            skip = valid_sequence(in, pos, len) ? len : 1;
        }
        out.push_back('?');
        pos += skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

// iconv's two directions.
struct CodePage::Tables {
    iconv_t to_cp;    // UTF-8 -> code page
    iconv_t from_cp;  // code page -> UTF-8
    // The code page writes the 128 ASCII characters as themselves, so plain
    // ASCII text (nearly every text of a receipt) needs no conversion.
    bool ascii_as_is = false;
};

CodePage::CodePage(std::string name) : name_(std::move(name)) {
    iconv_t to_cp = open_or_throw(name_, "UTF-8", name_);
    iconv_t from_cp = iconv_t(-1);
    try {
        from_cp = open_or_throw("UTF-8", name_, name_);
    } catch (...) {
        iconv_close(to_cp);
        throw;
    }
    tables_ = std::make_unique<Tables>(Tables{to_cp, from_cp});
    std::string ascii(128, '\0');
    for (size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>(i);
    tables_->ascii_as_is = convert(to_cp, ascii, true) == ascii;
    mark_controls();
}

CodePage::~CodePage() {
    iconv_close(tables_->to_cp);
    iconv_close(tables_->from_cp);
}

std::string CodePage::from_utf8(std::string_view utf8) const {
    if (tables_->ascii_as_is &&
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    return convert(tables_->to_cp, utf8, true);
}

std::string CodePage::to_utf8(std::string_view bytes) const { return convert(tables_->from_cp, bytes, false); }

}  // namespace nt
