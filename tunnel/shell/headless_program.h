#pragma once

namespace nt {

struct ProgramOptions;

// The station without windows: link, dispatcher, printing and drawer on a
// console. Ends on the server's "EXIT_OKE" or on SIGTERM/SIGINT (status 0).
int run_headless_program(const ProgramOptions& options);

}  // namespace nt
