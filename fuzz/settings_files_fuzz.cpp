// The three settings files beside the program, read at start-up. The input
// is split at NUL bytes into the contents of the drawer, drawer command and
// logo files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "tunnel/shell/settings_files.h"
#include "tunnel/shell/startup.h"

namespace {

const nt::fuzz::ScratchFolder& scratch() {
    static const nt::fuzz::ScratchFolder folder("nt-fuzz-settings");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string_view files[] = {nt::kDrawerSettingsFile, nt::kDrawerCommandFile, nt::kLogoFile};
    size_t start = 0;
    for (std::string_view name : files) {
        const size_t end = std::min(input.find('\0', start), input.size());
        std::ofstream(scratch().file(name), std::ios::binary | std::ios::trunc)
            << input.substr(std::min(start, input.size()), end - std::min(start, input.size()));
        start = end + 1;
    }
    nt::DeviceSettings settings;
    nt::StartupNotes notes;
    nt::load_settings_files(scratch().path(), settings, nt::Regional{}, notes);
    for (const std::string& line : nt::read_settings_lines(scratch().file(nt::kLogoFile)).value_or(std::vector<std::string>{}))
        nt::parse_settings_bool(line);
    return 0;
}
