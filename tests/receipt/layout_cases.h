#pragma once
// A template name with its expected receipt, for tests run over a table of
// layouts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "job_fixture.h"

namespace nt::test {

struct Layout {
    std::string name;
    Lines expected;
};

inline void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

// A test name from the prefix and the digits of the template name
// ("Template" and "STANDART (Template 13)" give "Template13").
inline std::string numbered_name(const std::string& prefix, const std::string& template_name) {
    std::string out = prefix;
    for (char c : template_name)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

}  // namespace nt::test
