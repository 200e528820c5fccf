#pragma once
#include <string>

#include "tunnel/devices/device_settings.h"
#include "tunnel/receipt/regional.h"

namespace nt {

inline constexpr const char* kDefaultDrawerCommand = "27,112,0,48,251";

// Start-up reading of the three files in `dir`, in this order; a file that
// cannot be read (or whose first line is no Boolean) is replaced by its
// default content without a word.
void load_drawer_settings(const std::string& dir, DeviceSettings& settings, const Regional& regional);
void load_logo_path(const std::string& dir, DeviceSettings& settings);
void load_drawer_command_settings(const std::string& dir, DeviceSettings& settings);

// What the dialogs write.
void write_drawer_settings(const std::string& dir, bool program_enabled, const std::string& program_port,
                           bool pole_enabled, const std::string& pole_port, const std::string& pole_template,
                           const std::string& pole_length);
void write_drawer_command_settings(const std::string& dir, bool enabled, const std::string& port,
                                   const std::string& command);
void write_logo_path(const std::string& dir, const std::string& logo_path);

std::string settings_path(const std::string& dir, std::string_view file);

}  // namespace nt
