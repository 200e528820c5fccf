// The tray program: the station with its window and tray icon. The
// command-line program starts it for `norvane_tunnel` without --headless.
#include <string>
#include <vector>

#include "tunnel/shell/program_main.h"
#include "tunnel/shell/qt/tray_program.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    nt::TrayProgram tray(argc, argv);
    return nt::run_program(
        args, {}, [&tray](const nt::ProgramOptions& options, const std::string&) { return tray.run(options); },
        [&tray](const std::string& message) { tray.report_start_failure(message); });
}
