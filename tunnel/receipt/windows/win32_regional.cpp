#include "tunnel/receipt/regional.h"

#include <windows.h>

#include <cctype>

namespace nt {
namespace {

// The user's setting as UTF-8; empty when the system has none.
std::string locale_text(LCTYPE what) {
    wchar_t wide[128];
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, wide, 128);
    if (n <= 1) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, n - 1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, n - 1, out.data(), size, nullptr, nullptr);
    return out;
}

// A separator must be one printable ASCII character to be usable in a
// fixed-width single-byte receipt; anything else keeps the default.
bool usable_separator(const std::string& s) { return s.size() == 1 && s[0] > ' ' && s[0] < 0x7f; }

// The first character of a date or time picture that is neither a letter
// nor quoted text: "M/d/yyyy" gives '/', "HH.mm.ss" gives '.'.
char separator_in_picture(const std::string& picture, char fallback) {
    bool quoted = false;
    for (char c : picture) {
        if (c == '\'') {
            quoted = !quoted;
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        if (!quoted && b > ' ' && b < 0x7f && !std::isalnum(b)) return c;
    }
    return fallback;
}

}  // namespace

Regional Regional::from_os_locale() {
    Regional r;
    if (const std::string dec = locale_text(LOCALE_SDECIMAL); usable_separator(dec)) r.decimal_separator = dec[0];
    if (const std::string thou = locale_text(LOCALE_STHOUSAND); usable_separator(thou))
        r.thousands_separator = thou[0];
    if (r.thousands_separator == r.decimal_separator)
        r.thousands_separator = r.decimal_separator == ',' ? '.' : ',';
    r.date_separator = separator_in_picture(locale_text(LOCALE_SSHORTDATE), '/');
    r.time_separator = separator_in_picture(locale_text(LOCALE_STIMEFORMAT), ':');
    for (int i = 0; i < 12; ++i) {
        const std::string month = locale_text(static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + i));
        if (!month.empty()) r.month_names[static_cast<size_t>(i)] = month;
    }
    return r;
}

}  // namespace nt
