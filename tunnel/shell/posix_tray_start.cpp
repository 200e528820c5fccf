#include "tunnel/shell/tray_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tunnel/shell/app_dir.h"

namespace nt {

void start_tray_program(char** argv) {
    std::string path = app_dir() + "/" + kTrayProgramFile;
    argv[0] = path.data();  // the tray finds its folder through /proc/self/exe, not argv[0]
    ::execv(path.c_str(), argv);
    throw std::runtime_error("cannot start the tray window (" + path + ": " + std::strerror(errno) +
                             "); start with --headless to run without windows");
}

}  // namespace nt
