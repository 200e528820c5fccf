#include "tunnel/devices/drawer_program.h"

#include <filesystem>

#include "tunnel/devices/process_start.h"

namespace nt {

std::optional<std::string> drawer_program_path(const ProgramFolders& folders, const std::string& option) {
    if (option.empty() || option.find('/') != std::string::npos || option.find("..") != std::string::npos) {
        return std::nullopt;
    }
    if (option == kDrawerProgramTillkick) return folders.program + "/" + option;
    const std::string script = option + ".sh";
    std::error_code ec;
    if (std::filesystem::exists(folders.settings + "/" + script, ec)) return folders.settings + "/" + script;
    return folders.program + "/" + script;
}

bool run_drawer_program(const DeviceSettings& settings, const ProgramFolders& folders, bool hidden) {
    auto path = drawer_program_path(folders, settings.drawer_program_port);
    if (!path) return false;
    if (settings.drawer_program_port == kDrawerProgramTillkick) return start_detached(*path, {*path, *path}, hidden);
    return start_detached("/bin/sh", {"/bin/sh", *path, *path}, hidden);
}

}  // namespace nt
