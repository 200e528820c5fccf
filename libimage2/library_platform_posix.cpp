#include "libimage2/library_platform.h"

#include <dlfcn.h>

#include "tunnel/devices/cups_spooler.h"

namespace nt::logo {

std::filesystem::path library_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&library_folder), &info) == 0 || !info.dli_fname) return ".";
    return std::filesystem::path(info.dli_fname).parent_path();
}

// Paths are bytes here.
std::filesystem::path file_path(const std::string& program_text) { return program_text; }

// As lp picks it: LPDEST, PRINTER, lpoptions' Default, else the scheduler's.
std::string default_printer() {
    try {
        return CupsSpooler().default_printer().value_or("");
    } catch (const PrinterError&) {
        return "";
    }
}

}  // namespace nt::logo
