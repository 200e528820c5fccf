#include "tunnel/shell/tray_start.h"

#include <stdexcept>

namespace nt {

// The Windows window (Win32 code of our own) is still to come.
void start_tray_program(char**) {
    throw std::runtime_error("the tray window is not part of this Windows build yet; start with --headless");
}

}  // namespace nt
