#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tunnel/shell/program_options.h"

namespace nt {

// norvane_tunnel.ini in `settings_dir`, written as the system writes paths.
std::string program_settings_file(const std::string& settings_dir);

// The commands, then every setting with its meaning and default.
std::string program_usage();

// What a program does with its options; returns the exit status.
using ProgramBody = std::function<int(const ProgramOptions& options, const std::string& settings_dir)>;
// Where else a program tells why it ends with an error (a log, a message
// box); the message without the usage.
using ProgramErrorReport = std::function<void(const std::string& message)>;

// Reads norvane_tunnel.ini in the settings folder overlaid by `args`
// (bare flags allowed: `flags`, and --help, which prints the usage and the
// settings folder) and runs `body`. An error ends the program with one line
// on standard error: status 2 for a command line or setting that cannot be
// used (with the usage for the command line), kAlreadyRunningStatus (3)
// when the station already runs on these folders, 1 for any other; and
// through `report` when there is one. A settings file that is there but
// cannot be read is a setting that cannot be used: every setting in it
// would be ignored without a word.
int run_program(const std::vector<std::string>& args, std::set<std::string> flags, const ProgramBody& body,
                const ProgramErrorReport& report = {});

// What a tray program's box says when it cannot start: why, and what to do.
std::string start_failure_text(const std::string& message);

// A tray program that cannot start: the reason into its log, since
// nobody reads the standard error of a program started at log-in.
void log_tray_start_failure(const std::string& message);

}  // namespace nt
