// machinetag: prints this machine's identifier for the tunnel server, with
// no line end. MACHINETAG_KEY replaces the application key (all stations of
// one installation must then use the same one); MACHINETAG_ID_FILE names
// the machine id file to read instead of the system's.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "machinetag/machine_tag.h"
#include "tunnel/shell/tool_options.h"

int main(int argc, char** argv) {
    if (nt::answer_tool_option(argc, argv, "machinetag",
                               "usage: machinetag             this machine's identifier on standard output, no line end\n"
                               "       machinetag --help      this text\n"
                               "       machinetag --version   the program's version\n"
                               "\n"
                               "MACHINETAG_ID_FILE names the machine id file to read instead of the system's;\n"
                               "MACHINETAG_KEY replaces the built-in application key.\n"))
        return 0;
    try {
        const char* key = std::getenv("MACHINETAG_KEY");
        const char* id_file = std::getenv("MACHINETAG_ID_FILE");
        auto machine_id = id_file ? nt::read_machine_id({id_file}) : nt::system_machine_id();
        if (!machine_id) {
            const std::string tried = id_file ? std::string(id_file) : nt::system_machine_id_source();
            std::fprintf(stderr, "machinetag: this machine has no machine id (looked in %s)\n", tried.c_str());
            return 1;
        }
        std::string tag = nt::machine_tag(*machine_id, key ? std::string_view(key) : nt::kDefaultMachineTagKey);
        if (std::fputs(tag.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::perror("machinetag: cannot write the identifier");
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "machinetag: %s\n", e.what());
        return 1;
    }
}
