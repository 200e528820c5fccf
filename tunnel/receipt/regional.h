#pragma once
#include <array>
#include <string>

namespace nt {

// The regional settings that numbers and dates are written and read with.
// Month names are kept in the text form the receipt uses (the code page
// once a render context has been built from them).
struct Regional {
    char decimal_separator = '.';
    char thousands_separator = ',';
    char date_separator = '/';
    char time_separator = ':';
    std::array<std::string, 12> month_names{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};

    // Reads the OS locale (LC_ALL/LANG from the environment); whatever the
    // locale leaves undefined keeps the English default.
    static Regional from_os_locale();
};

}  // namespace nt
