/*
 * Loads the tray module from the program's folder, finds its entry by name and hands control to
 * it; the entry's return value becomes the exit status. A failed load or lookup is thrown before
 * anything of the tray has run.
 */
#include "tunnel/shell/tray_module_entry.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "tunnel/shell/app_dir.h"

namespace nt {

int run_tray_module(const ProgramOptions& options, int& argc, char** argv) {
    const std::string path = app_dir() + "/" + kTrayModuleFile;
    // Stays loaded until the program ends: Qt's objects live in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror clears its message when read, so it is called once and kept; the path stands in
        // when there is none.
        const char* why = ::dlerror();
        throw std::runtime_error("cannot load the tray window (" + std::string(why ? why : path) +
                                 "); start with --headless to run without windows");
    }
    auto entry = reinterpret_cast<TrayProgramEntry>(::dlsym(module, kTrayModuleEntry));
    if (!entry) throw std::runtime_error(path + " has no entry " + kTrayModuleEntry);
    return entry(&options, &argc, argv);
}

}  // namespace nt
