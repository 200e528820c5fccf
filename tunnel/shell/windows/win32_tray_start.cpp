#include "tunnel/shell/tray_start.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tunnel/platform/windows/command_line.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/app_dir.h"

namespace nt {

// Windows has no exec: the tray program starts as a process of its own with
// the same arguments, and this one ends.
void start_tray_program(char**) {
    const std::wstring path = to_wide(app_dir() + "\\" + kTrayProgramFile);
    std::vector<std::wstring> args{path};
    for (std::wstring& arg : program_arguments()) args.push_back(std::move(arg));
    std::wstring line = command_line(args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("cannot start the tray window (" + from_wide(path) + ": " +
                                 system_error_text(GetLastError()) + "); start with --headless to run without windows");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::exit(0);
}

}  // namespace nt
