/*
 * Names serial and parallel ports by their Linux device files and writes a drawer command to a
 * port. The result is the trouble in words, or an empty string once every byte has been accepted.
 * The port is opened without blocking, checked to be a device, then written in a loop that waits
 * with poll when the device takes nothing, up to one deadline for the whole command.
 */
#include "tunnel/devices/device_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tunnel/devices/cash_drawer.h"

namespace nt {

// Ports count from 1 and device files from 0: port 1 is /dev/ttyS0.
std::string serial_port_device(unsigned long n) { return "/dev/ttyS" + std::to_string(n - 1); }

std::string parallel_port_device(unsigned long n) { return "/dev/lp" + std::to_string(n - 1); }

std::string write_to_device_port(std::string_view port, std::string_view bytes, bool with_line_end,
                                 std::chrono::milliseconds limit) {
    const std::string path = device_port_path(port);
    const std::string named = "the drawer port \"" + std::string(port) + "\" (" + path + ")";
    // No O_CREAT, no O_TRUNC: a typed name must never make or empty a file.
    // O_NONBLOCK keeps a serial line without carrier, a parallel port or a
    // FIFO without reader from hanging the counter; every wait below has
    // its limit.
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return named + " cannot be opened: " + std::strerror(errno);
    std::string trouble;
    struct stat st {};
    // Asked of the open descriptor, so the answer is about the very file that would be written.
    if (fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        trouble = named + " is not a device; nothing was sent";
    } else {
        std::string data(bytes);
        if (with_line_end) data += "\r\n";
        const auto until = std::chrono::steady_clock::now() + limit;
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                trouble = named + " cannot be written: " + std::strerror(errno);
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{fd, POLLOUT, 0};
            // The wait is what is left of the limit: 300 ms into a limit of 1000, poll gets 700.
            // Less than 1 ms left rounds down to 0 and ends the attempt; an interrupted poll
            // returns -1 and leads back to the write.
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
                trouble = named + " did not take the drawer command within " + std::to_string(limit.count()) + " ms";
                break;
            }
        }
    }
    close(fd);
    return trouble;
}

}  // namespace nt
