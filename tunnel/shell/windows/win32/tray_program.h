#pragma once
#include "tunnel/shell/program_options.h"

namespace nt {

// The station with its Win32 window and tray icon, on the thread's message
// loop; returns the exit status once the tray's "Close" or the server ended it.
int run_win32_tray_program(const ProgramOptions& options);

// Ends every tray program of this session as the end of a session does
// (an installer that cannot use the Restart Manager runs this before it
// removes or replaces the files): each station's queue gets its usual time.
// Returns once they have gone, 0; 1 when one was still running after the
// longest drain.
int close_running_tray_programs();

}  // namespace nt
