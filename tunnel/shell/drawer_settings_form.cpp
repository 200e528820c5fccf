/*
 * Moves the drawer and pole display settings between two files, the dialog's fields and the
 * DeviceSettings in memory. load fills the fields from the dialog's file but puts the command kick
 * straight into memory; the click methods change fields only, and save carries the fields to the
 * file and then to memory. The command kick and the drawer program are alternatives, so saving
 * from the dialog's own button turns the command kick off.
 */
#include "tunnel/shell/drawer_settings_form.h"

#include <algorithm>

#include "tunnel/receipt/layout.h"
#include "tunnel/shell/settings_files.h"
#include "tunnel/shell/station_settings.h"

namespace nt {

std::vector<std::string> DrawerSettingsForm::pole_ports() {
    std::vector<std::string> ports;
    for (int i = 1; i <= 100; ++i) ports.push_back("COM" + std::to_string(i));
    return ports;
}

DrawerSettingsForm::DrawerSettingsForm(const WindowServices& services) : services_(services) {}

void DrawerSettingsForm::load() {
    DeviceSettings& s = *services_.settings;
    auto command = read_settings_lines(settings_path(services_.settings_dir, kDrawerCommandFile));
    std::optional<bool> command_enabled;
    if (command) {
        // The first line decides for the whole file: if it does not parse, the port and command
        // lines are ignored too.
        command_enabled = parse_settings_bool(settings_line(*command, 1));
        if (command_enabled) {
            s.drawer_command_enabled = *command_enabled;
            s.drawer_command_port = settings_line(*command, 2);
            s.drawer_command = settings_line(*command, 3);
        }
    }
    // A missing file or an unreadable first line switches the kick off, while the port and command
    // in memory keep their earlier values.
    if (!command_enabled) s.drawer_command_enabled = false;

    // Each line has its own guard: a line that does not read leaves its control as it was.
    if (auto lines = read_settings_lines(settings_path(services_.settings_dir, kDrawerSettingsFile))) {
        if (auto on = parse_settings_bool(settings_line(*lines, 1))) drawer_program = *on;
        select_port(settings_line(*lines, 2));
        save_enabled = true;  // the port option's click rule
        if (auto on = parse_settings_bool(settings_line(*lines, 3))) pole_display = *on;
        pole_port_enabled = pole_display;
        pole_port = settings_line(*lines, 4);
        pole_template = settings_line(*lines, 5);
        pole_length = settings_line(*lines, 6);
    }
    // Set outside the block above, so the options also match the check box when the dialog's file
    // is missing.
    port_options_enabled = drawer_program;
    // A length that cleans to "0" is shown as "20", so the box does not start out with a zero
    // width.
    if (bersihkan_angka(pole_length, services_.regional) == "0") pole_length = "20";
}

// Call it after load: the template in memory then replaces the one load took from the file.
void DrawerSettingsForm::show() { pole_template = services_.settings->pole_display_template; }

void DrawerSettingsForm::select_port(const std::string& text) {
    // The comparison is by text and exact, so "ecom1" does not match "ECOM1" and clears the
    // selection.
    const bool known = std::find(kPortOptions.begin(), kPortOptions.end(), text) != kPortOptions.end();
    drawer_port = known ? text : std::string();
}

void DrawerSettingsForm::choose_port(const std::string& option) {
    select_port(option);
    save_enabled = true;
}

void DrawerSettingsForm::switch_drawer_program(bool on) {
    drawer_program = on;
    port_options_enabled = on;
    save_enabled = true;
}

void DrawerSettingsForm::switch_pole_display(bool on) {
    pole_display = on;
    pole_port_enabled = on;
}

bool DrawerSettingsForm::save(SaveFrom from, const Inform& inform) {
    // An opener that is switched on must name its file; an empty line would
    // only show up later as a drawer that never opens.
    if (drawer_program && drawer_port.empty()) {
        inform("Pilih port cash drawer terlebih dahulu");
        return false;
    }
    // The file comes before memory: if writing throws, the settings in memory still hold their old
    // values. A refusal above leaves both untouched.
    write_drawer_settings(services_.settings_dir, drawer_program, drawer_port, pole_display, pole_port,
                          pole_template, pole_length);
    DeviceSettings& s = *services_.settings;
    // The tester skips this block because it has just written the command file itself; running it
    // from there would overwrite that file with a disabled, blank command.
    if (from == SaveFrom::OwnButton) {
        inform("Pengaturan Telah Disimpan");
        s.drawer_command_enabled = false;
        write_drawer_command_settings(services_.settings_dir, false, "", "");
    }
    save_enabled = false;
    s.drawer_program_enabled = drawer_program;
    s.pole_display_enabled = pole_display;
    s.drawer_program_port = drawer_port;
    s.pole_display_port = pole_port;
    s.pole_display_template = pole_template;
    // Memory gets the cleaned length, while the file above received the text as typed.
    s.pole_display_length = bersihkan_angka(pole_length, services_.regional);
    return true;
}

void DrawerSettingsForm::test_opener() {
    if (!drawer_port.empty()) {
        try {
            services_.devices->run_drawer_program(drawer_port);
        } catch (...) {
            // A missing opener is no error here: the test simply does nothing.
        }
    }
    // Reached whether the opener ran, failed or was not selected, so a test makes saving available
    // in each case.
    save_enabled = true;
}

bool DrawerSettingsForm::length_key_allowed(std::string_view typed) {
    if (typed.empty() || typed == "\b" || typed == "\r") return true;
    // Exactly one character may pass, so "7" is accepted but "12" arriving in one piece is
    // refused.
    return typed.size() == 1 && typed[0] >= '0' && typed[0] <= '9';
}

}  // namespace nt
