#include "tunnel/shell/program_main.h"

#include <iostream>
#include <stdexcept>

#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/settings_dir.h"

namespace nt {

int run_program(const std::vector<std::string>& args, std::set<std::string> flags, const ProgramBody& body) {
    try {
        const std::string settings_dir = nt::settings_dir(nt::app_dir());
        flags.insert("help");
        const ProgramOptions options =
            load_program_options(settings_dir + "/norvane_tunnel.ini", args, program_setting_keys(), flags);
        if (options.flags.count("help")) {
            std::cout << kProgramUsage << "Settings folder: " << settings_dir << "\n";
            return 0;
        }
        if (!options.positional.empty()) throw UsageError("unexpected argument \"" + options.positional[0] + "\"");
        return body(options, settings_dir);
    } catch (const UsageError& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n" << kProgramUsage;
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
