#pragma once
#include <string>
#include <vector>

namespace nt {

// One command line from an argument vector, quoted so that the usual
// Windows reading of a command line (CommandLineToArgvW, the C runtime)
// gives back exactly these arguments.
std::wstring command_line(const std::vector<std::wstring>& args);

// This process's arguments after the program's name, read from its wide
// command line: arguments outside the ANSI code page stay whole.
std::vector<std::wstring> program_arguments();

}  // namespace nt
