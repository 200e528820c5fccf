// The command-line program: render, journal, status, reprint, the headless station and --help run
// here without any GUI library; the window is the tray program beside it.
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tunnel/shell/binary_streams.h"
#include "tunnel/shell/control_commands.h"
#include "tunnel/shell/headless_program.h"
#include "tunnel/shell/journal_command.h"
#include "tunnel/shell/program_main.h"
#include "tunnel/shell/render_command.h"
#include "tunnel/shell/tray_start.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "render") {
        args.erase(args.begin());
        nt::use_binary_standard_streams();
        return nt::run_render_command(args, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "journal") {
        args.erase(args.begin());
        return nt::run_journal_command(args, std::cout, std::cerr);
    }
    if (!args.empty() && (args[0] == "status" || args[0] == "reprint")) {
        const bool status = args[0] == "status";
        args.erase(args.begin());
        return status ? nt::run_status_command(args, std::cout, std::cerr) : nt::run_reprint_command(args, std::cout, std::cerr);
    }
    // The window's start goes to the tray program at once: it reads the
    // settings itself and tells a setting it cannot start with where a
    // user started from the desktop looks (a message box, its log).
    if (std::none_of(args.begin(), args.end(), [](const std::string& a) { return a == "--headless" || a == "--help" || a == "--version"; })) {
        try {
            nt::start_tray_program(argv);
        } catch (const std::exception& e) {
            std::cerr << "norvane_tunnel: " << e.what() << "\n";
            return 1;
        }
    }
    return nt::run_program(args, {"headless"}, [](const nt::ProgramOptions& options, const std::string&) {
        return nt::run_headless_program(options);
    });
}
