// The headless station as a Windows service: the service control manager
// starts this program (installed with the service when asked for).
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/service_program.h"

int main() {
    std::vector<std::string> args;
    int count = 0;
    if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) args.push_back(nt::from_wide(argv[i]));
        LocalFree(argv);
    }
    return nt::run_service_program(args);
}
