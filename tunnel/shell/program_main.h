#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tunnel/shell/program_options.h"

namespace nt {

inline constexpr const char* kProgramUsage =
    "usage: norvane_tunnel [--headless] [--key=value ...]   the tray program (headless: no windows)\n"
    "       norvane_tunnel render [OPTIONS] FILE            one job's printer bytes on standard output\n"
    "       norvane_tunnel --help                           this text and the settings folder in use\n"
    "Every key=value line of norvane_tunnel.ini in the settings folder may also be given as --key=value\n"
    "(for example --server=ws://192.168.1.20:9002/, or --server=wss://HOST/ --ca-file=CA.pem for TLS);\n"
    "the command line wins. The settings folder is the\n"
    "program's own when its user can write it, else $XDG_CONFIG_HOME/norvane-tunnel (~/.config/norvane-tunnel;\n"
    "on Windows %APPDATA%\\norvane-tunnel).\n";

// What a program does with its options; returns the exit status.
using ProgramBody = std::function<int(const ProgramOptions& options, const std::string& settings_dir)>;

// Reads norvane_tunnel.ini in the settings folder overlaid by `args`
// (bare flags allowed: `flags`, and --help, which prints the usage and the
// settings folder) and runs `body`. An error ends the program with one line
// on standard error: status 2 for a command line or setting that cannot be
// used (with the usage for the command line), 1 for any other.
int run_program(const std::vector<std::string>& args, std::set<std::string> flags, const ProgramBody& body);

}  // namespace nt
