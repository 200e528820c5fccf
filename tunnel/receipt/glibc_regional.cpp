#include "tunnel/receipt/regional.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstring>

namespace nt {
namespace {

// A separator must be one printable ASCII character to be usable in a
// fixed-width single-byte receipt; anything else keeps the default.
bool usable_separator(const char* s) {
    return s && std::strlen(s) == 1 && s[0] > ' ' && s[0] < 0x7f;
}

// The first character of a date or time format that is neither a
// conversion nor a letter: "%m/%d/%y" gives '/'.
char separator_in_format(const char* fmt, char fallback) {
    if (!fmt) return fallback;
    for (const char* p = fmt; *p; ++p) {
        if (*p == '%') {
            if (p[1]) ++p;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(*p);
        if (c > ' ' && c < 0x7f && !std::isalnum(c)) return *p;
    }
    return fallback;
}

}  // namespace

Regional Regional::from_os_locale() {
    Regional r;
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return r;
    const char* dec = nl_langinfo_l(RADIXCHAR, loc);
    if (usable_separator(dec)) r.decimal_separator = dec[0];
    const char* thou = nl_langinfo_l(THOUSEP, loc);
    if (usable_separator(thou)) r.thousands_separator = thou[0];
    if (r.thousands_separator == r.decimal_separator)
        r.thousands_separator = r.decimal_separator == ',' ? '.' : ',';
    r.date_separator = separator_in_format(nl_langinfo_l(D_FMT, loc), '/');
    r.time_separator = separator_in_format(nl_langinfo_l(T_FMT, loc), ':');
    static const nl_item months[12] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                       MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    for (int i = 0; i < 12; ++i) {
        const char* m = nl_langinfo_l(months[i], loc);
        if (m && *m) r.month_names[i] = m;
    }
    freelocale(loc);
    return r;
}

}  // namespace nt
