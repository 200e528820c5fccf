#pragma once
#include <string>
#include <vector>

namespace nt {

// The service's name for the service control manager, `sc` and `net start`.
inline constexpr const wchar_t* kServiceName = L"NorvaneTunnel";

// The headless station as the machine's Windows service, started by the
// service control manager with `args` (the service's command line after the
// program): its settings, spool and log in %ProgramData%\norvane-tunnel.
// Stop and shutdown end it as a console's end does, the print queue given
// its usual time while the manager is told the stop is pending. Returns the
// exit status; 1 with a message on standard error when the program was not
// started as a service.
int run_service_program(const std::vector<std::string>& args);

}  // namespace nt
