// The headless station as a Windows service: the service control manager
// starts this program (installed with the service when asked for).
#include <string>
#include <vector>

#include "tunnel/platform/windows/command_line.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/service_program.h"

int main() {
    std::vector<std::string> args;
    for (const std::wstring& arg : nt::program_arguments()) args.push_back(nt::from_wide(arg));
    return nt::run_service_program(args);
}
