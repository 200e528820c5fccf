// The command line and norvane_tunnel.ini: the input, split at NUL bytes,
// is the ini file and then the arguments. The regional settings
// they give are then read as the program reads them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "tunnel/shell/program_options.h"

namespace {

const std::string& ini_path() {
    static const nt::fuzz::ScratchFolder folder("nt-fuzz-options");
    static const std::string path = folder.file("norvane_tunnel.ini");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t ini_end = std::min(input.find('\0'), input.size());
    std::ofstream(ini_path(), std::ios::binary | std::ios::trunc) << input.substr(0, ini_end);
    std::vector<std::string> args;
    for (size_t start = ini_end + 1; start <= input.size();) {
        const size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    try {
        const nt::ProgramOptions options =
            nt::load_program_options(ini_path(), args, nt::program_setting_keys(), {"headless", "help"});
        nt::regional_from_options(options);
    } catch (const nt::UsageError&) {
        // a usage error names the setting; that is the answer to bad options
    }
    return 0;
}
