#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tunnel/shell/program_options.h"

namespace nt {

// The commands, then every setting with its meaning and default.
std::string program_usage();

// What a program does with its options; returns the exit status.
using ProgramBody = std::function<int(const ProgramOptions& options, const std::string& settings_dir)>;

// Reads norvane_tunnel.ini in the settings folder overlaid by `args`
// (bare flags allowed: `flags`, and --help, which prints the usage and the
// settings folder) and runs `body`. An error ends the program with one line
// on standard error: status 2 for a command line or setting that cannot be
// used (with the usage for the command line), kAlreadyRunningStatus (3)
// when the station already runs on these folders, 1 for any other.
int run_program(const std::vector<std::string>& args, std::set<std::string> flags, const ProgramBody& body);

}  // namespace nt
