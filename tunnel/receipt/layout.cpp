#include "tunnel/receipt/layout.h"

namespace nt {

std::string rata_kiri_isi(int n, std::string_view fill, std::string_view s) {
    if (n <= 0) return {};
    const size_t width = static_cast<size_t>(n);
    std::string out(s.substr(0, width));
    if (fill.size() == 1) {
        out.append(width - out.size(), fill[0]);
        return out;
    }
    // A longer fill overshoots n: "abc" with n = 5 and fill "--" gives 7 characters.
    for (size_t i = out.size(); i < width; ++i) out += fill;
    return out;
}

std::string rata_kiri(int n, std::string_view s) { return rata_kiri_isi(n, " ", s); }

std::string rata_kanan(std::string_view s) {
    size_t end = s.find_last_not_of(' ');
    // Empty or all-blank text, and text without trailing blanks, comes back unchanged.
    if (end == std::string_view::npos || end + 1 == s.size()) return std::string(s);
    return std::string(s.size() - end - 1, ' ') + std::string(s.substr(0, end + 1));
}

std::string number_field(int n, std::string_view number, const Regional& rg, bool right_aligned) {
    auto aligned = [&](std::string_view text) { return right_aligned ? R(n, text) : L(n, text); };
    const size_t width = n > 0 ? static_cast<size_t>(n) : 0;
    if (number.size() <= width) return aligned(number);
    std::string plain;
    for (char c : number)
        if (c != rg.thousands_separator) plain.push_back(c);
    if (plain.size() <= width) return aligned(plain);
    return std::string(number);
}

std::string rata_tengah(std::string_view s, int n, std::string_view fill) {
    if (n <= 0) return {};
    const size_t width = static_cast<size_t>(n);
    if (s.size() >= width) return std::string(s.substr(0, width));
    // Three characters in 8 columns get 2 fills on the left and 3 on the right.
    const size_t left = (width - s.size()) / 2;
    std::string out;
    for (size_t i = 0; i < left; ++i) out += fill;
    out += s;
    for (size_t i = left + s.size(); i < width; ++i) out += fill;
    return out;
}

std::string bersihkan_teks(std::string_view s, bool hapus_baris, bool akhiri_baris) {
    std::string out;
    if (!s.empty() && s[0] == ' ') {
        // For all-blank text this is npos, so the loop is skipped and out stays empty.
        size_t i = s.find_first_not_of(' ');
        for (; i < s.size(); ++i) {
            if (hapus_baris && (s[i] == '\r' || s[i] == '\n')) continue;
            out.push_back(s[i]);
        }
    } else {
        for (char c : s) {
            if (hapus_baris && c == '\r') continue;
            if (hapus_baris && c == '\n') { out.push_back('-'); continue; }
            out.push_back(c);
        }
    }
    if (akhiri_baris && s.find('\n') == std::string_view::npos) out += "\r\n";
    return out;
}

std::string bersihkan_angka(std::string_view s, const Regional& rg) {
    if (s.empty() || (s.size() <= 5 && s.find_first_not_of(' ') == std::string_view::npos)) return "0";
    // With ',' as decimal separator, "1.250,50@x" becomes "1250,50".
    const char grouping = rg.decimal_separator == ',' ? '.' : ',';
    std::string out;
    for (char c : s) {
        if (c == '@') break;
        if (c != grouping) out.push_back(c);
    }
    return out;
}

}  // namespace nt
