#pragma once
#include <cctype>
#include <string_view>

namespace nt {

// Equal but for the case of ASCII letters: printer names, HTTP field names
// and configuration keywords compare this way.
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace nt
