#pragma once
#include <optional>
#include <string>

#include "tunnel/devices/device_settings.h"
#include "tunnel/devices/program_folders.h"

namespace nt {

inline constexpr std::string_view kDrawerProgramTillkick = "TILLKICK";

// The opener a port option names: TILLKICK in the program's folder for
// "TILLKICK", else the script <option>.sh (Windows: <option>.bat), from the
// settings folder when it is there (the shop's own scripts), else from the
// program's folder. Nothing for an option that is not a plain file name
// (empty, or holding "/", "\", ":" or ".."), so a settings line can never
// reach outside those folders.
std::optional<std::string> drawer_program_path(const ProgramFolders& folders, const std::string& option);

// Why the opener of settings.drawer_program_port cannot be started: the
// option names no file, or none is there (the default "OPEN" without its
// script, say); "" when it is there.
std::string drawer_program_trouble(const DeviceSettings& settings, const ProgramFolders& folders);

// Starts the opener of settings.drawer_program_port hidden, with its own
// full path as its one parameter, and does not wait for it. A missing file
// or a refused start is ignored. Returns whether a process was started.
bool run_drawer_program(const DeviceSettings& settings, const ProgramFolders& folders, bool hidden = true);

}  // namespace nt
