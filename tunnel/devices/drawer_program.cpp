#include "tunnel/devices/drawer_program.h"

#include "tunnel/devices/process_start.h"

namespace nt {

std::optional<std::string> drawer_program_path(const std::string& app_dir, const std::string& option) {
    if (option.empty() || option.find('/') != std::string::npos || option.find("..") != std::string::npos) {
        return std::nullopt;
    }
    if (option == kDrawerProgramTillkick) return app_dir + "/" + option;
    return app_dir + "/" + option + ".sh";
}

bool run_drawer_program(const DeviceSettings& settings, const std::string& app_dir, bool hidden) {
    auto path = drawer_program_path(app_dir, settings.drawer_program_port);
    if (!path) return false;
    if (settings.drawer_program_port == kDrawerProgramTillkick) return start_detached(*path, {*path, *path}, hidden);
    return start_detached("/bin/sh", {"/bin/sh", *path, *path}, hidden);
}

}  // namespace nt
