#include "tunnel/devices/drawer_program.h"

#include <filesystem>

#include "tunnel/devices/drawer_opener.h"
#include "tunnel/platform/utf8_path.h"

namespace nt {

std::optional<std::string> drawer_program_path(const ProgramFolders& folders, const std::string& option) {
    // No separator of either system, no drive and no parent folder.
    if (option.empty() || option.find_first_of("/\\:") != std::string::npos ||
        option.find("..") != std::string::npos) {
        return std::nullopt;
    }
    if (option == kDrawerProgramTillkick) return opener_path(folders.program, option, true);
    const std::string own_script = opener_path(folders.settings, option, false);
    std::error_code ec;
    // Only a file is started, never a folder, a pipe or a device of that name.
    if (std::filesystem::is_regular_file(utf8_path(own_script), ec)) return own_script;
    return opener_path(folders.program, option, false);
}

std::string drawer_program_trouble(const DeviceSettings& settings, const ProgramFolders& folders) {
    const std::string& option = settings.drawer_program_port;
    const auto path = drawer_program_path(folders, option);
    if (!path) return "The drawer program \"" + option + "\" is not a file name; choose a port in the drawer settings";
    std::error_code ec;
    if (std::filesystem::is_regular_file(*path, ec)) return "";
    std::string where = *path;
    if (option != kDrawerProgramTillkick) where = opener_path(folders.settings, option, false) + " or " + where;
    return "The drawer program for \"" + option + "\" is missing (" + where + "); the drawer does not open that way";
}

bool run_drawer_program(const DeviceSettings& settings, const ProgramFolders& folders, bool hidden) {
    auto path = drawer_program_path(folders, settings.drawer_program_port);
    if (!path) return false;
    return start_opener(*path, settings.drawer_program_port == kDrawerProgramTillkick, hidden);
}

}  // namespace nt
