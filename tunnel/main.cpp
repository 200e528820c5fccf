#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/binary_streams.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/render_command.h"
#include "tunnel/shell/settings_dir.h"
#include "tunnel/shell/program_modules.h"

namespace {
constexpr const char* kUsage =
    "usage: norvane_tunnel [--headless] [--key=value ...]   the tray program (headless: no windows)\n"
    "       norvane_tunnel render [OPTIONS] FILE            one job's printer bytes on standard output\n"
    "       norvane_tunnel --help                           this text and the settings folder in use\n"
    "Every key=value line of norvane_tunnel.ini in the settings folder may also be given as --key=value\n"
    "(for example --server=ws://192.168.1.20:9002/, or --server=wss://HOST/ --ca-file=CA.pem for TLS);\n"
    "the command line wins. The settings folder is the\n"
    "program's own when its user can write it, else $XDG_CONFIG_HOME/norvane-tunnel (~/.config/norvane-tunnel;\n"
    "on Windows %APPDATA%\\norvane-tunnel).\n";
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "render") {
        args.erase(args.begin());
        nt::use_binary_standard_streams();
        return nt::run_render_command(args, std::cout, std::cerr);
    }
    try {
        const std::string settings_dir = nt::settings_dir(nt::app_dir());
        nt::ProgramOptions options = nt::load_program_options(settings_dir + "/norvane_tunnel.ini", args,
                                                              nt::program_setting_keys(), {"headless", "help"});
        if (options.flags.count("help")) {
            std::cout << kUsage << "Settings folder: " << settings_dir << "\n";
            return 0;
        }
        if (!options.positional.empty()) throw nt::UsageError("unexpected argument \"" + options.positional[0] + "\"");
        if (options.flags.count("headless")) return nt::run_headless_module(options);
        return nt::run_tray_module(options, argc, argv);
    } catch (const nt::UsageError& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::invalid_argument& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 1;
    }
}
