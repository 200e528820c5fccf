/*
 * Keeps device settings in small text files where a value is known only by its line number. Each
 * loader fills its part of a DeviceSettings, and each writer puts values back in the line order
 * its loader reads, so a pair must change together. The two drawer loaders take a first line
 * without a Boolean as the sign to write defaults and return early; the logo loader writes
 * nothing.
 */
#include "tunnel/shell/station_settings.h"

#include <filesystem>

#include "tunnel/platform/utf8_path.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/devices/cash_drawer.h"
#include "tunnel/shell/settings_files.h"

namespace nt {

std::string settings_path(const std::string& dir, std::string_view file) { return dir + "/" + std::string(file); }

void load_drawer_settings(const std::string& dir, DeviceSettings& s, const Regional& regional) {
    const std::string path = settings_path(dir, kDrawerSettingsFile);
    auto lines = read_settings_lines(path);
    std::optional<bool> program_enabled;
    // Lines count from 1. An unreadable file and a first line that is no Boolean both leave this
    // empty, so one branch covers both.
    if (lines) program_enabled = parse_settings_bool(settings_line(*lines, 1));
    if (!program_enabled) {
        s.drawer_program_enabled = true;
        s.drawer_program_port = "OPEN";
        s.pole_display_template.clear();
        s.pole_display_length = "20";
        // Just two lines are written, and the pole display's switch and port are not set here:
        // they keep what the caller passed in.
        write_settings_lines(path, {"True", "OPEN"});
        return;
    }
    s.drawer_program_enabled = *program_enabled;
    s.drawer_program_port = settings_line(*lines, 2);
    s.pole_display_enabled = parse_settings_bool(settings_line(*lines, 3)).value_or(false);
    s.pole_display_port = settings_line(*lines, 4);
    s.pole_display_template = settings_line(*lines, 5);
    s.pole_display_length = bersihkan_angka(settings_line(*lines, 6), regional);
}

void load_logo_path(const std::string& dir, DeviceSettings& s) {
    if (auto lines = read_settings_lines(settings_path(dir, kLogoFile))) s.logo_path = settings_line(*lines, 1);
    std::error_code ec;
    // The error_code overload does not throw, so a path whose lookup fails counts as no file. A
    // path already in `s` survives an unreadable logo file, but has to pass this test too.
    if (s.logo_path.empty() || !std::filesystem::is_regular_file(utf8_path(s.logo_path), ec)) s.logo_path = dir + "/tes.bmp";
}

void load_drawer_command_settings(const std::string& dir, DeviceSettings& s) {
    const std::string path = settings_path(dir, kDrawerCommandFile);
    auto lines = read_settings_lines(path);
    std::optional<bool> enabled;
    if (lines) enabled = parse_settings_bool(settings_line(*lines, 1));
    if (!enabled) {
        s.drawer_command_port = std::string(kDrawerPortPrinter);
        s.drawer_command = kDefaultDrawerCommand;
        write_settings_lines(path, {"True", std::string(kDrawerPortPrinter), kDefaultDrawerCommand});
        // The written file switches the command kick on from the next start only.
        s.drawer_command_enabled = false;
        return;
    }
    s.drawer_command_enabled = *enabled;
    s.drawer_command_port = settings_line(*lines, 2);
    s.drawer_command = settings_line(*lines, 3);
}

void write_drawer_settings(const std::string& dir, bool program_enabled, const std::string& program_port,
                           bool pole_enabled, const std::string& pole_port, const std::string& pole_template,
                           const std::string& pole_length) {
    write_settings_lines(settings_path(dir, kDrawerSettingsFile),
                         {settings_bool_text(program_enabled), program_port, settings_bool_text(pole_enabled),
                          pole_port, pole_template, pole_length});
}

void write_drawer_command_settings(const std::string& dir, bool enabled, const std::string& port,
                                   const std::string& command) {
    write_settings_lines(settings_path(dir, kDrawerCommandFile), {settings_bool_text(enabled), port, command});
}

void write_logo_path(const std::string& dir, const std::string& logo_path) {
    write_settings_lines(settings_path(dir, kLogoFile), {logo_path});
}

}  // namespace nt
