#include "tunnel/shell/machine_identity.h"

#include <windows.h>

#include <stdexcept>

#include "tunnel/platform/windows/command_line.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {

CapturedRun run_and_capture(const std::string& program) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0))
        throw std::runtime_error("cannot create a pipe: " + system_error_text(GetLastError()));
    // Only the write end goes to the child.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    const std::wstring path = program.size() >= 4 && program.compare(program.size() - 4, 4, ".exe") == 0
                                  ? to_wide(program)
                                  : to_wide(program + ".exe");
    std::wstring line = command_line({path});
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process);
    const DWORD error = GetLastError();
    CloseHandle(write_end);
    if (!started) {
        CloseHandle(read_end);
        throw std::runtime_error("cannot run " + program + " (" + system_error_text(error) + ")");
    }
    std::string output;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &n, nullptr) && n > 0) output.append(buffer, n);
    CloseHandle(read_end);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    if (!GetExitCodeProcess(process.hProcess, &exit_code)) exit_code = static_cast<DWORD>(-1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {std::move(output), static_cast<int>(exit_code)};
}

}  // namespace nt
