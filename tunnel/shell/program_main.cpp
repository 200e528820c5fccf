#include "tunnel/shell/program_main.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <iostream>
#include <stdexcept>

#include "tunnel/platform/utf8_path.h"
#include "tunnel/program_version.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/settings_dir.h"
#include "tunnel/shell/station_log.h"
#include "tunnel/shell/station_lock.h"

namespace nt {

std::string program_usage() {
    std::string text =
        "usage: norvane_tunnel [--headless] [--key=value ...]  the station with its window (--headless: without)\n"
        "       norvane_tunnel render [OPTIONS] FILE           one job's printer bytes on standard output\n"
        "       norvane_tunnel journal [OPTIONS]               the receipts kept, newest first (journal --help)\n"
        "       norvane_tunnel status [--json]                 how the running station is (status --help)\n"
        "       norvane_tunnel reprint CODE                    the running station prints a receipt again\n"
        "       norvane_tunnel --help                          this text and the settings folder in use\n"
        "       norvane_tunnel --version                       the program's version\n"
        "\n"
        "Settings: key=value lines of norvane_tunnel.ini in the settings folder, or --key=value here\n"
        "(the command line wins). The settings folder is the program's own when its user can write\n"
        "it, else $XDG_CONFIG_HOME/norvane-tunnel (~/.config/norvane-tunnel; on Windows\n"
        "%APPDATA%\\norvane-tunnel).\n";
    for (const SettingHelp& s : program_settings()) {
        std::string left = "  " + std::string(s.key) + "=" + s.value;
        left.resize(std::max<size_t>(left.size() + 1, 42), ' ');
        text += left + s.meaning + "\n";
    }
    return text;
}

std::string program_settings_file(const std::string& settings_dir) {
    return settings_dir + static_cast<char>(std::filesystem::path::preferred_separator) + "norvane_tunnel.ini";
}

namespace {

// None is no error (every setting has its default); one this user cannot read is.
void check_readable(const std::string& file) {
    const std::filesystem::path path = utf8_path(file);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // None is told with an error as well: not found is no fault here.
    if (status.type() == std::filesystem::file_type::not_found) return;
    // A pipe or a device is refused by the settings reader in its own words;
    // opening one here would wait for a writer that never comes.
    if (!error && !std::filesystem::is_regular_file(status)) return;
    if (!error && std::ifstream(path)) return;
    const std::string reason = error ? error.message() : std::generic_category().message(EACCES);
    throw UsageError(file + " cannot be read (" + reason +
                     "): let this user read the settings folder and that file, or remove the file");
}

}  // namespace

int run_program(const std::vector<std::string>& args, std::set<std::string> flags, const ProgramBody& body,
                const ProgramErrorReport& report) {
    const auto told = [&report](const std::string& message) {
        if (report) report(message);
    };
    try {
        const std::string settings_dir = nt::settings_dir(nt::app_dir());
        flags.insert("help");
        flags.insert("version");
        const std::string settings_file = program_settings_file(settings_dir);
        check_readable(settings_file);
        const ProgramOptions options = load_program_options(settings_file, args, program_setting_keys(), flags);
        if (options.flags.count("help")) {
            std::cout << program_usage() << "\nSettings folder: " << settings_dir << "\n";
            return 0;
        }
        if (options.flags.count("version")) {
            std::cout << "norvane_tunnel " << kProgramVersion << "\n";
            return 0;
        }
        if (!options.positional.empty()) throw UsageError("unexpected argument \"" + options.positional[0] + "\"");
        return body(options, settings_dir);
    } catch (const UsageError& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n" << program_usage();
        told(e.what());
        return 2;
    } catch (const std::invalid_argument& e) {  // a setting's value that cannot be used
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        told(e.what());
        return 2;
    } catch (const StationAlreadyRunning& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return kAlreadyRunningStatus;
    } catch (const std::exception& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        told(e.what());
        return 1;
    }
}

std::string start_failure_text(const std::string& message) {
    return message +
           "\n\nThe station did not start. Mend this and start the program again (norvane_tunnel --help lists "
           "the settings).";
}

void log_tray_start_failure(const std::string& message) {
    try {
        open_tray_log(app_dir())->write("cannot start: " + message);
    } catch (const std::exception&) {
        // Standard error has it already.
    }
}

}  // namespace nt
