#pragma once
#include <string>
#include <vector>

#include "tunnel/receipt/regional.h"
#include "tunnel/shell/station_settings.h"

namespace nt {

// Start-up problems the user should be told of; start-up goes on regardless.
using StartupNotes = std::vector<std::string>;

// StationId from AppDir/machinetag. When it cannot run, the bare prefix and a note.
std::string read_station_id(const std::string& app_dir, StartupNotes& notes);

// The three settings files in settings_dir, in start-up order (defaults written where needed).
// A file that cannot be written is noted; the values in memory still apply.
void load_settings_files(const std::string& settings_dir, DeviceSettings& settings, const Regional& regional,
                         StartupNotes& notes);

}  // namespace nt
