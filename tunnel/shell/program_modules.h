#pragma once
#include <exception>
#include <iostream>
#include <stdexcept>

#include "tunnel/shell/program_options.h"

// The program's modes that need more than the receipt core live in modules
// beside the program, each with one entry, so that `render` loads none of
// their libraries (spooler, TLS, widgets) and headless none of the tray's.
inline constexpr const char* kTrayModuleFile = "norvane_tunnel_tray.so";
inline constexpr const char* kTrayModuleEntry = "nt_run_tray_program";
inline constexpr const char* kStationModuleFile = "norvane_tunnel_station.so";
inline constexpr const char* kStationModuleEntry = "nt_run_headless_program";
extern "C" {
using TrayProgramEntry = int (*)(const nt::ProgramOptions* options, int* argc, char** argv);
using HeadlessProgramEntry = int (*)(const nt::ProgramOptions* options);
}

namespace nt {
// Load the module from the program's folder and run its program; throw
// std::runtime_error when the module cannot be loaded.
int run_tray_module(const ProgramOptions& options, int& argc, char** argv);
int run_headless_module(const ProgramOptions& options);

// A module's entry runs its program through this: exceptions stay inside the
// module, the program only sees the exit status.
template <class Program>
int module_status(Program program) {
    try {
        return program();
    } catch (const UsageError& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 2;
    } catch (const std::invalid_argument& e) {  // a setting's value that cannot be used
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 1;
    }
}
}  // namespace nt
