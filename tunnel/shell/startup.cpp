#include "tunnel/shell/startup.h"

#include <exception>

#include "tunnel/shell/machine_identity.h"

namespace nt {

std::string read_station_id(const std::string& app_dir, StartupNotes& notes) {
    try {
        return station_id_from_output(run_and_capture(app_dir + "/machinetag"));
    } catch (const std::exception& e) {
        notes.push_back(std::string("machinetag: ") + e.what());
        return kStationIdPrefix;
    }
}

void load_settings_files(const std::string& settings_dir, DeviceSettings& settings, const Regional& regional,
                         StartupNotes& notes) {
    auto step = [&notes](auto&& load) {
        try {
            load();
        } catch (const std::exception& e) {
            notes.push_back(e.what());
        }
    };
    step([&] { load_drawer_settings(settings_dir, settings, regional); });
    step([&] { load_logo_path(settings_dir, settings); });
    step([&] { load_drawer_command_settings(settings_dir, settings); });
}

}  // namespace nt
