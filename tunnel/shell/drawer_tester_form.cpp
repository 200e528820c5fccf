/*
 * Edits the drawer command kick and tries it out. load fills the two boxes from the command file,
 * fire puts them in memory and sends the command without touching a file, and confirm stores them
 * in both places. confirm also works through DrawerSettingsForm, since the drawer program must be
 * off once the command kick opens the drawer.
 */
#include "tunnel/shell/drawer_tester_form.h"

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/shell/settings_files.h"
#include "tunnel/shell/station_settings.h"

namespace nt {

std::vector<std::string> DrawerTesterForm::port_list() {
    std::vector<std::string> ports = {"DEFAULT", "Def TMU"};
    for (int i = 1; i <= 40; ++i) ports.push_back("LPT" + std::to_string(i));
    for (int i = 1; i <= 60; ++i) ports.push_back("COM" + std::to_string(i));
    return ports;
}

std::string DrawerTesterForm::hint_for(std::string_view port) {
    if (port == "DEFAULT")
        return "Gunakan ini untuk spool ke default printer, akan terhubung ke settingan default printer di control "
               "panel";
    if (port == "Def TMU") return "Lebih compatible utk epson TMU menggunakan koneksi USB";
    // Any text that is not one of the two names above gets this hint, an empty box included.
    return "Untuk koneksi Menggunakan LPT atau COM, dan bukan untuk koneksi ke USB";
}

DrawerTesterForm::DrawerTesterForm(const WindowServices& services, std::function<std::string()> current_printer)
    : services_(services), current_printer_(std::move(current_printer)) {}

void DrawerTesterForm::load() {
    // Cleared first, so a repeated load that finds no file does not keep the earlier texts.
    port.clear();
    command.clear();
    if (auto lines = read_settings_lines(settings_path(services_.settings_dir, kDrawerCommandFile))) {
        port = settings_line(*lines, 2);
        command = settings_line(*lines, 3);
    } else {
        write_drawer_command_settings(services_.settings_dir, true, std::string(kDrawerPortPrinter),
                                      kDefaultDrawerCommand);
    }
}

void DrawerTesterForm::fire() {
    DeviceSettings& s = *services_.settings;
    s.drawer_command = command;
    s.drawer_command_port = port;
    services_.devices->open_cash_drawer(s, current_printer_());
}

void DrawerTesterForm::confirm(DrawerSettingsForm& settings_form, const Inform& inform) {
    write_drawer_command_settings(services_.settings_dir, true, port, command);
    // Switched off before save, whose missing port check applies only to a drawer program that is
    // on; save therefore cannot refuse here, and its result is not needed.
    settings_form.drawer_program = false;
    settings_form.port_options_enabled = false;
    settings_form.save(DrawerSettingsForm::SaveFrom::Tester, inform);
    DeviceSettings& s = *services_.settings;
    // With SaveFrom::Tester, save leaves the command kick alone, so it is switched on here,
    // matching the file written at the start.
    s.drawer_command_enabled = true;
    s.drawer_command_port = port;
    s.drawer_command = command;
    inform("Data telah disimpan");
}

}  // namespace nt
