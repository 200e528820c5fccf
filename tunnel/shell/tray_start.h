#pragma once

namespace nt {

// The file name of the tray program beside the command-line one.
#ifdef _WIN32
inline constexpr const char* kTrayProgramFile = "norvane_tunnel_tray.exe";
#else
inline constexpr const char* kTrayProgramFile = "norvane_tunnel_tray";
#endif

// Replaces this process with the tray program beside it, given the same
// arguments (argv as main received it), as a front program starts its
// subcommands. Returns only by throwing std::runtime_error, naming the file
// and the way out when it cannot be started.
[[noreturn]] void start_tray_program(char** argv);

}  // namespace nt
