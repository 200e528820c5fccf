/*
 * Builds Windows names for serial and parallel ports and writes a drawer command to such a port
 * within a time limit. The write opens the port, makes sure it is a character device or a pipe,
 * and sends the bytes in overlapped writes that share one deadline. The result is "" when all
 * bytes were taken, otherwise a sentence saying what went wrong. Faults found after the open are
 * collected in `trouble`, so they reach the closing of the handles at the end.
 */
#include "tunnel/devices/device_port.h"

#include <windows.h>

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {

// The device prefix is needed for numbers above 9, which CreateFileW does not find by the bare
// name: 12 gives \\.\COM12.
std::string serial_port_device(unsigned long n) { return "\\\\.\\COM" + std::to_string(n); }

std::string parallel_port_device(unsigned long n) { return "\\\\.\\LPT" + std::to_string(n); }

std::string write_to_device_port(std::string_view port, std::string_view bytes, bool with_line_end,
                                 std::chrono::milliseconds limit) {
    const std::string path = device_port_path(port);
    const std::string named = "the drawer port \"" + std::string(port) + "\" (" + path + ")";
    // OPEN_EXISTING: a typed name must never make or empty a file.
    // Overlapped, so that every write has its limit: a serial line without
    // carrier, a parallel port without paper or a pipe nobody reads.
    HANDLE device = CreateFileW(to_wide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (device == INVALID_HANDLE_VALUE) return named + " cannot be opened: " + system_error_text(GetLastError());
    std::string trouble;
    const DWORD type = GetFileType(device);
    // Manual reset, so the event is still signaled for GetOverlappedResult after the wait below
    // has seen it.
    HANDLE written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        trouble = named + " is not a device; nothing was sent";
    } else if (!written) {
        trouble = named + " cannot be written: " + system_error_text(GetLastError());
    } else {
        std::string data(bytes);
        if (with_line_end) data += "\r\n";
        // One deadline for the whole command, not one per write: with a limit of 2000 ms, a first
        // part that took 1500 ms leaves 500 ms to wait for the next.
        const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(limit.count());
        size_t done = 0;
        while (done < data.size() && trouble.empty()) {
            OVERLAPPED overlapped{};
            overlapped.hEvent = written;
            ResetEvent(written);
            DWORD n = 0;
            if (!WriteFile(device, data.data() + done, static_cast<DWORD>(data.size() - done), nullptr, &overlapped)) {
                const DWORD error = GetLastError();
                // ERROR_IO_PENDING only means that the write goes on in the background; any other
                // error ends the command.
                if (error != ERROR_IO_PENDING) {
                    trouble = named + " cannot be written: " + system_error_text(error);
                    break;
                }
                const ULONGLONG now = GetTickCount64();
                // The comparison keeps the unsigned subtraction from wrapping once the deadline
                // has passed. A wait of 0 still accepts a write that has just finished.
                const DWORD left = now < until ? static_cast<DWORD>(until - now) : 0;
                if (WaitForSingleObject(written, left) != WAIT_OBJECT_0) {
                    CancelIo(device);
                    GetOverlappedResult(device, &overlapped, &n, TRUE);  // the write is over before `data` goes
                    trouble = named + " did not take the drawer command within " + std::to_string(limit.count()) +
                              " ms";
                    break;
                }
            }
            // Fetches the byte count for writes that finished at once as well as for those waited
            // for. Zero bytes must end the loop, since it would make no progress.
            if (!GetOverlappedResult(device, &overlapped, &n, TRUE) || n == 0) {
                trouble = named + " cannot be written: " + system_error_text(GetLastError());
                break;
            }
            // A write may take only part of the data: if 2 of 5 bytes went, the next pass sends
            // the remaining 3.
            done += n;
        }
    }
    if (written) CloseHandle(written);
    CloseHandle(device);
    return trouble;
}

}  // namespace nt
