#pragma once

namespace nt {
struct ProgramOptions;
}

// The tray program's module: its file beside the program and its one entry.
inline constexpr const char* kTrayModuleFile = "norvane_tunnel_tray.so";
inline constexpr const char* kTrayModuleEntry = "nt_run_tray_program";
extern "C" {
using TrayProgramEntry = int (*)(const nt::ProgramOptions* options, int* argc, char** argv);
}

namespace nt {
// Loads the module from the program's folder and runs the tray program;
// throws std::runtime_error when the module cannot be loaded.
int run_tray_module(const ProgramOptions& options, int& argc, char** argv);
}  // namespace nt
