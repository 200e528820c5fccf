/*
 * Starts the program's modes, and makes the TLS connector, from shared modules beside the program.
 * The three public functions share one helper that loads a module and looks up its entry; each
 * then casts the result to the function type that belongs to that entry name and calls it. File,
 * name and type must therefore match.
 */
#include "tunnel/shell/program_modules.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "tunnel/link/transport.h"
#include "tunnel/shell/app_dir.h"

namespace nt {
namespace {

// Stays loaded until the program ends: the mode's objects live in it.
void* module_entry(const char* file, const char* entry, const std::string& what, const std::string& instead) {
    const std::string path = app_dir() + "/" + file;
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of in the middle of
    // a run. RTLD_LOCAL keeps the module's symbols from resolving references in modules loaded
    // later.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        throw std::runtime_error("cannot load " + what + " (" + std::string(why ? why : path) + ")" + instead);
    }
    void* found = ::dlsym(module, entry);
    if (!found) throw std::runtime_error(path + " has no entry " + entry);
    return found;
}

}  // namespace

int run_tray_module(const ProgramOptions& options, int& argc, char** argv) {
    auto entry = reinterpret_cast<TrayProgramEntry>(
        module_entry(kTrayModuleFile, kTrayModuleEntry, "the tray window", "; start with --headless to run without windows"));
    // argc goes by address, so the entry can change the caller's count.
    return entry(&options, &argc, argv);
}

int run_headless_module(const ProgramOptions& options) {
    auto entry = reinterpret_cast<HeadlessProgramEntry>(
        module_entry(kStationModuleFile, kStationModuleEntry, "the station",
                     "; it belongs beside the program: reinstall it"));
    return entry(&options);
}

std::unique_ptr<TlsConnector> tls_connector_from_module(const std::string& ca_file) {
    // dlopen hands back the loaded module after the first call.
    void* entry = nullptr;
    try {
        entry = module_entry(kTlsModuleFile, kTlsModuleEntry, "TLS for the wss:// link",
                             "; it belongs beside the program: reinstall it");
    } catch (const std::runtime_error& e) {
        // Only loading and lookup are translated to LinkSetupError. The entry is called outside
        // the try, so its own exceptions keep their types.
        throw LinkSetupError(e.what());
    }
    // The entry returns a raw pointer that the caller owns from here on. The module stays loaded,
    // so the connector's code is still there when it is destroyed.
    return std::unique_ptr<TlsConnector>(reinterpret_cast<TlsConnectorEntry>(entry)(&ca_file));
}

}  // namespace nt
