#pragma once
#include <string>

namespace nt {

// The drawer maker's library as TILLKICK loads it: the copy beside the
// program wins over the system's. Each call leaves the system's last
// error code in `error` for the trace.
class UsbcrLibrary {
public:
    // libusbcr.so on Linux, usbcr.dll on Windows.
    static const char* file_name();

    UsbcrLibrary();  // loads; check handle()
    ~UsbcrLibrary();
    UsbcrLibrary(const UsbcrLibrary&) = delete;
    UsbcrLibrary& operator=(const UsbcrLibrary&) = delete;

    void* handle() const { return handle_; }
    unsigned long load_error() const { return load_error_; }
    // Why loading failed, for standard error.
    const std::string& load_failure() const { return load_failure_; }

    // The entry's address or null; error as above.
    void* entry(const char* name, unsigned long& error) const;

private:
    void* handle_ = nullptr;
    unsigned long load_error_ = 0;
    std::string load_failure_;
};

}  // namespace nt
