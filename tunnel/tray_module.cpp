// The tray program as a module of its own: only the tray mode loads it, so
// `render` and `--headless` never load the widget and multimedia libraries.
#include "tunnel/shell/program_modules.h"
#include "tunnel/shell/qt/tray_program.h"

extern "C" int nt_run_tray_program(const nt::ProgramOptions* options, int* argc, char** argv) {
    return nt::module_status([&] { return nt::run_tray_program(*options, *argc, argv); });
}
