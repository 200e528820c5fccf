#include "tillkick/usbcr_library.h"

#include <windows.h>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/app_dir.h"

namespace nt {

const char* UsbcrLibrary::file_name() { return "usbcr.dll"; }

UsbcrLibrary::UsbcrLibrary() {
    // The program's folder, then the system's; never the current folder.
    SetLastError(0);
    const std::wstring local = to_wide(app_dir() + "\\" + file_name());
    // The DLL_LOAD_DIR flag needs a full path and lets the library find its own dependencies
    // beside itself.
    HMODULE module = LoadLibraryExW(local.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module) {
        SetLastError(0);
        module = LoadLibraryExW(L"usbcr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    // Read at once, before another system call can replace it.
    load_error_ = GetLastError();
    handle_ = module;
    if (!module) load_failure_ = system_error_text(load_error_);
}

UsbcrLibrary::~UsbcrLibrary() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* UsbcrLibrary::entry(const char* name, unsigned long& error) const {
    SetLastError(0);
    void* address = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
    error = GetLastError();
    return address;
}

}  // namespace nt
