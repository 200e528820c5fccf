/*
 * Refuses to run a tray window, with an error that points to --headless.
 */
#include "tunnel/shell/tray_module_entry.h"

#include <stdexcept>

namespace nt {

int run_tray_module(const ProgramOptions&, int&, char**) {
    throw std::runtime_error("the tray window is not part of this Windows build yet; start with --headless");
}

}  // namespace nt
