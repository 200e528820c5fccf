// The headless station as a module of its own: the link, the spooler and
// TLS libraries it needs are loaded only when a station runs, not by `render`.
#include "tunnel/shell/headless_program.h"
#include "tunnel/shell/program_modules.h"

extern "C" int nt_run_headless_program(const nt::ProgramOptions* options) {
    return nt::module_status([&] { return nt::run_headless_program(*options); });
}
