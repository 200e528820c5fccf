#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/render_command.h"
#ifdef NT_GUI
#include "tunnel/shell/qt/tray_program.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "render") {
        args.erase(args.begin());
        return nt::run_render_command(args, std::cout, std::cerr);
    }
    try {
        std::set<std::string> keys = nt::regional_option_keys();
        keys.insert("server");
        nt::ProgramOptions options =
            nt::load_program_options(nt::app_dir() + "/norvane_tunnel.ini", args, keys, {"headless"});
#ifdef NT_GUI
        return nt::run_tray_program(options, argc, argv);
#else
        std::cerr << "norvane_tunnel was built without its windows (NT_GUI=OFF)\n";
        return 2;
#endif
    } catch (const nt::UsageError& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n"
                  << "usage: norvane_tunnel [--headless] [--key=value ...] | norvane_tunnel render [OPTIONS] FILE\n";
        return 2;
    }
}
