#include "tunnel/devices/image_library.h"

#include <windows.h>

#include "tunnel/platform/windows/wide_text.h"

namespace nt {

std::string image_library_path(const std::string& app_dir) { return app_dir + "\\LibImage2.dll"; }

void* ImageLibrary::symbol(const char* name) {
    // Never freed: the library may keep state (and threads) between calls.
    // Its own dependencies come from its folder and the system's, never
    // from the current folder.
    if (!handle_)
        handle_ = LoadLibraryExW(to_wide(path_).c_str(), nullptr,
                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!handle_) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace nt
