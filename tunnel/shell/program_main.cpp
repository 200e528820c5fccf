#include "tunnel/shell/program_main.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "tunnel/program_version.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/settings_dir.h"

namespace nt {

std::string program_usage() {
    std::string text =
        "usage: norvane_tunnel [--headless] [--key=value ...]  the station with its window (--headless: without)\n"
        "       norvane_tunnel render [OPTIONS] FILE           one job's printer bytes on standard output\n"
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

int run_program(const std::vector<std::string>& args, std::set<std::string> flags, const ProgramBody& body) {
    try {
        const std::string settings_dir = nt::settings_dir(nt::app_dir());
        flags.insert("help");
        flags.insert("version");
        const ProgramOptions options =
            load_program_options(settings_dir + "/norvane_tunnel.ini", args, program_setting_keys(), flags);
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
        return 2;
    } catch (const std::invalid_argument& e) {  // a setting's value that cannot be used
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace nt
