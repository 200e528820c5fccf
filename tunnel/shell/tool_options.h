#pragma once
#include <cstdio>
#include <string_view>

#include "tunnel/program_version.h"

namespace nt {

// --version and --help of a small console tool, as its first argument:
// prints "NAME VERSION" or `usage` on standard output and returns true;
// false for anything else, which the tool then handles as before.
inline bool answer_tool_option(int argc, char** argv, const char* name, const char* usage) {
    const std::string_view option = argc > 1 ? argv[1] : "";
    if (option == "--version") {
        std::printf("%s %s\n", name, kProgramVersion);
        return true;
    }
    if (option == "--help") {
        std::fputs(usage, stdout);
        return true;
    }
    return false;
}

}  // namespace nt
