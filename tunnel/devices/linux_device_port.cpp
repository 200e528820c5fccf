#include "tunnel/devices/device_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tunnel/devices/cash_drawer.h"

namespace nt {

std::string serial_port_device(unsigned long n) { return "/dev/ttyS" + std::to_string(n - 1); }

std::string parallel_port_device(unsigned long n) { return "/dev/lp" + std::to_string(n - 1); }

void write_to_device_port(std::string_view port, std::string_view bytes, bool with_line_end) {
    std::string path = device_port_path(port);
    // No O_CREAT, no O_TRUNC: a typed name must never make or empty a file.
    // O_NONBLOCK keeps a serial line without carrier or a FIFO without
    // reader from hanging the counter.
    int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        std::string data(bytes);
        if (with_line_end) data += "\r\n";
        // A few bytes: let the write wait for the device as a plain open would.
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    close(fd);
}

}  // namespace nt
