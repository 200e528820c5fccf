#pragma once
#include "tunnel/shell/program_options.h"

namespace nt {

// The station with its Win32 window and tray icon, on the thread's message
// loop; returns the exit status once the tray's "Close" or the server ended it.
int run_win32_tray_program(const ProgramOptions& options);

}  // namespace nt
