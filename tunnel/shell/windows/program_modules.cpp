#include "tunnel/shell/program_modules.h"

#include <stdexcept>

#include "tunnel/link/tls/tls_channel.h"
#include "tunnel/shell/headless_program.h"

namespace nt {

// The Windows program is one static .exe: the station is built in, and the
// tray window (Win32 code of our own) is still to come.
int run_tray_module(const ProgramOptions&, int&, char**) {
    throw std::runtime_error("the tray window is not part of this Windows build yet; start with --headless");
}

int run_headless_module(const ProgramOptions& options) {
    return module_status([&] { return run_headless_program(options); });
}

std::unique_ptr<TlsConnector> tls_connector_from_module(const std::string& ca_file) {
    return make_tls_connector(ca_file);  // no TLS yet: says so for a wss:// server at start
}

}  // namespace nt
