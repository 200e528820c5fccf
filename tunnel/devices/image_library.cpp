#include "tunnel/devices/image_library.h"

#include <dlfcn.h>

namespace nt {

nt_somenumber_fn* ImageLibrary::entry() {
    // Never closed: the library may keep state (and threads) between calls.
    if (!handle_) handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return nullptr;
    return reinterpret_cast<nt_somenumber_fn*>(dlsym(handle_, NT_LIBIMAGE2_ENTRY));
}

}  // namespace nt
