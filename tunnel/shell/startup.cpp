/*
 * Turns start-up failures into text, so that a std::exception from the identity program or a
 * settings file does not end start-up. An identity failure goes into the returned problem, with
 * the bare prefix as the id; settings failures are appended to the caller's notes.
 */
#include "tunnel/shell/startup.h"

#include <exception>

#include "tunnel/shell/machine_identity.h"

namespace nt {

StationIdentity read_station_id(const std::string& app_dir) {
    std::string failure;
    try {
        const CapturedRun run = run_and_capture(app_dir + "/machinetag");
        const std::string id = station_id_from_output(run.output);
        // The exit status is judged before the id, so an id printed by a run that then failed is
        // not used.
        if (run.exit_code != 0) {
            failure = run.exit_code < 0 ? "machinetag was ended before it finished"
                                        : "machinetag failed (exit status " + std::to_string(run.exit_code) + ")";
        } else if (id == kStationIdPrefix) {
            failure = "machinetag printed no machine identifier";
        } else {
            return {id, ""};
        }
    } catch (const std::exception& e) {
        failure = std::string("machinetag: ") + e.what();
    }
    return {kStationIdPrefix,
            "The station has no identity: " + failure +
                ". It does not log in to the tunnel server, where it would pass for every other station "
                "without one; mend machinetag beside the program and start the program again."};
}

void load_settings_files(const std::string& settings_dir, DeviceSettings& settings, const Regional& regional,
                         StartupNotes& notes) {
    // Each load gets its own try block, so one failing file does not keep the later ones from
    // loading; notes keep the order of the steps.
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
