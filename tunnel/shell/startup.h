#pragma once
#include <string>
#include <vector>

#include "tunnel/receipt/regional.h"
#include "tunnel/shell/station_settings.h"

namespace nt {

// Start-up problems the user should be told of; start-up goes on regardless.
using StartupNotes = std::vector<std::string>;

// The station's identity from AppDir/machinetag.
struct StationIdentity {
    std::string station_id;  // the bare prefix when there is no identity
    // Why there is no identity; empty when there is one. machinetag could
    // not run, failed, or printed nothing: the bare prefix would be shared
    // by every station in that state, so such a station must not log in.
    std::string problem;
};
StationIdentity read_station_id(const std::string& app_dir);

// The three settings files in settings_dir, in start-up order (defaults written where needed).
// A file that cannot be written is noted; the values in memory still apply.
void load_settings_files(const std::string& settings_dir, DeviceSettings& settings, const Regional& regional,
                         StartupNotes& notes);

}  // namespace nt
