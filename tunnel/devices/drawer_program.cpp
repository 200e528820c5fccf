#include "tunnel/devices/drawer_program.h"

#include "tunnel/devices/drawer_opener.h"

namespace nt {

std::optional<std::string> drawer_program_path(const std::string& app_dir, const std::string& option) {
    // No separator of either system, no drive and no parent folder.
    if (option.empty() || option.find_first_of("/\\:") != std::string::npos ||
        option.find("..") != std::string::npos) {
        return std::nullopt;
    }
    return opener_path(app_dir, option, option == kDrawerProgramTillkick);
}

bool run_drawer_program(const DeviceSettings& settings, const std::string& app_dir, bool hidden) {
    auto path = drawer_program_path(app_dir, settings.drawer_program_port);
    if (!path) return false;
    return start_opener(*path, settings.drawer_program_port == kDrawerProgramTillkick, hidden);
}

}  // namespace nt
