#include "tunnel/devices/device_port.h"

#include <windows.h>

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {

std::string serial_port_device(unsigned long n) { return "\\\\.\\COM" + std::to_string(n); }

std::string parallel_port_device(unsigned long n) { return "\\\\.\\LPT" + std::to_string(n); }

void write_to_device_port(std::string_view port, std::string_view bytes, bool with_line_end) {
    // OPEN_EXISTING: a typed name must never make or empty a file.
    HANDLE device = CreateFileW(to_wide(device_port_path(port)).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) return;
    const DWORD type = GetFileType(device);
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
        // A serial line without carrier must not hang the counter: bounded
        // writes (only serial ports take this; others ignore it).
        COMMTIMEOUTS timeouts{};
        timeouts.WriteTotalTimeoutConstant = 2000;
        SetCommTimeouts(device, &timeouts);
        std::string data(bytes);
        if (with_line_end) data += "\r\n";
        size_t done = 0;
        while (done < data.size()) {
            DWORD n = 0;
            if (!WriteFile(device, data.data() + done, static_cast<DWORD>(data.size() - done), &n, nullptr) || n == 0)
                break;
            done += n;
        }
    }
    CloseHandle(device);
}

}  // namespace nt
