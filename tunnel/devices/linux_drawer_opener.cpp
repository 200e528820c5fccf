/*
 * Names the drawer opener in the program's folder and starts it detached, directly as a program or
 * through /bin/sh as a script.
 */
#include "tunnel/devices/drawer_opener.h"

#include "tunnel/platform/process_start.h"

namespace nt {

std::string opener_path(const std::string& app_dir, const std::string& option, bool program) {
    return app_dir + "/" + option + (program ? "" : ".sh");
}

bool start_opener(const std::string& path, bool program, bool hidden) {
    if (program) return start_detached(path, {path, path}, hidden);
    return start_detached("/bin/sh", {"/bin/sh", path, path}, hidden);
}

}  // namespace nt
