#include "tunnel/platform/process_start.h"

#include <windows.h>

#include "tunnel/platform/windows/command_line.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {

bool start_detached(const std::string& program, const std::vector<std::string>& args, bool hidden) {
    std::vector<std::wstring> wide_args;
    for (const auto& arg : args) wide_args.push_back(to_wide(arg));
    std::wstring line = command_line(wide_args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION process{};
    // No handle of ours is inherited (the server link, a print job), and a
    // hidden console program gets no console window.
    if (!CreateProcessW(to_wide(program).c_str(), line.data(), nullptr, nullptr, FALSE,
                        hidden ? CREATE_NO_WINDOW : 0, nullptr, nullptr, &startup, &process))
        return false;
    // Nothing waits for it: the system cleans up once both handles are closed.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace nt
