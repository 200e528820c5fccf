// The headless station as a module of its own: the link and spooler
// libraries it needs are loaded only when a station runs, not by `render`
// (TLS, only for a wss:// server, is a module of its own).
#include "tunnel/shell/headless_program.h"
#include "tunnel/shell/program_modules.h"

extern "C" int nt_run_headless_program(const nt::ProgramOptions* options) {
    return nt::module_status([&] { return nt::run_headless_program(*options); });
}
