#include "tillkick/usbcr_library.h"

#include <dlfcn.h>

#include <cerrno>

#include "tunnel/shell/app_dir.h"

namespace nt {

const char* UsbcrLibrary::file_name() { return "libusbcr.so"; }

UsbcrLibrary::UsbcrLibrary() {
    errno = 0;
    const std::string local = app_dir() + "/" + file_name();
    handle_ = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        errno = 0;
        handle_ = dlopen(file_name(), RTLD_NOW | RTLD_LOCAL);
    }
    load_error_ = static_cast<unsigned long>(errno);
    if (!handle_) {
        const char* why = dlerror();
        load_failure_ = why ? why : "not found";
    }
}

UsbcrLibrary::~UsbcrLibrary() {
    if (handle_) dlclose(handle_);
}

void* UsbcrLibrary::entry(const char* name, unsigned long& error) const {
    errno = 0;
    void* address = dlsym(handle_, name);
    error = static_cast<unsigned long>(errno);
    return address;
}

}  // namespace nt
