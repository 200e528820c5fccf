#pragma once

namespace nt {

struct ProgramOptions;

// The tray program: main window, rollback dialog, event loop. Returns the exit status.
int run_tray_program(const ProgramOptions& options, int& argc, char** argv);

}  // namespace nt
