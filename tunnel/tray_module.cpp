// The tray program as a module of its own: only the tray mode loads it, so
// `render` and `--headless` never load the widget and multimedia libraries.
#include <exception>
#include <iostream>

#include "tunnel/shell/program_options.h"
#include "tunnel/shell/qt/tray_program.h"
#include "tunnel/shell/tray_module_entry.h"

extern "C" int nt_run_tray_program(const nt::ProgramOptions* options, int* argc, char** argv) {
    // Exceptions stay inside the module; the program only sees a status.
    try {
        return nt::run_tray_program(*options, *argc, argv);
    } catch (const nt::UsageError& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 1;
    }
}
