#include "libimage2/library_platform.h"

#include <dlfcn.h>

namespace nt::logo {

std::filesystem::path library_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&library_folder), &info) == 0 || !info.dli_fname) return ".";
    return std::filesystem::path(info.dli_fname).parent_path();
}

// Paths are bytes here.
std::filesystem::path file_path(const std::string& program_text) { return program_text; }

}  // namespace nt::logo
