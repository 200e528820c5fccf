// The Windows tray program: the station with its Win32 window and tray icon.
// The command-line program starts it for `norvane_tunnel` without --headless.
#include <windows.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tunnel/platform/windows/command_line.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/program_main.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/tray_program.h"

int main() {
    // The wide command line: arguments outside the ANSI code page stay whole.
    std::vector<std::string> args;
    for (const std::wstring& arg : nt::program_arguments()) args.push_back(nt::from_wide(arg));
    // The installer's request before it removes or replaces the programs.
    if (args.size() == 1 && args[0] == "--close-running") return nt::close_running_tray_programs();
    // A GUI program has no console: what would go to the standard streams
    // (a start-up error, --help) goes to a message box instead.
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
    std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
    const int status = nt::run_program(
        args, {}, [](const nt::ProgramOptions& options, const std::string&) { return nt::run_win32_tray_program(options); },
        nt::log_tray_start_failure);
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    const std::string text = status != 0 ? (err.str().empty() ? "" : nt::start_failure_text(err.str())) : out.str();
    if (!text.empty())
        MessageBoxW(nullptr, nt::to_wide(text).c_str(), nt::win32::kMainWindowTitle,
                    MB_OK | (status != 0 ? MB_ICONERROR : MB_ICONINFORMATION));
    return status;
}
