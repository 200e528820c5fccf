#include "tunnel/devices/image_library.h"

#include <dlfcn.h>

namespace nt {

std::string image_library_path(const std::string& app_dir) { return app_dir + "/" + NT_LIBIMAGE2_FILE; }

void* ImageLibrary::symbol(const char* name) {
    // Never closed: the library may keep state (and threads) between calls.
    if (!handle_) handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return nullptr;
    return dlsym(handle_, name);
}

}  // namespace nt
