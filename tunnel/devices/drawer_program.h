#pragma once
#include <optional>
#include <string>

#include "tunnel/devices/device_settings.h"

namespace nt {

inline constexpr std::string_view kDrawerProgramTillkick = "TILLKICK";

// The opener a port option names in `app_dir`: the TILLKICK program for
// "TILLKICK", else the script <option>.sh (Windows: <option>.bat). Nothing
// for an option that is not a plain file name (empty, or holding "/", "\",
// ":" or ".."), so a settings line can never reach outside the program's folder.
std::optional<std::string> drawer_program_path(const std::string& app_dir, const std::string& option);

// Starts the opener of settings.drawer_program_port hidden, with its own
// full path as its one parameter, and does not wait for it. A missing file
// or a refused start is ignored. Returns whether a process was started.
bool run_drawer_program(const DeviceSettings& settings, const std::string& app_dir, bool hidden = true);

}  // namespace nt
