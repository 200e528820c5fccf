/*
 * Carries raw bytes to and from a printer reached directly, over a TCP socket or a device file.
 * open_direct_connection picks the way by the kind of URI, and both ways end in one FdConnection.
 * Every descriptor is opened non-blocking, so the waiting is done in poll against a deadline fixed
 * when the call begins. Failures before a connection exists are thrown as PrinterError or
 * SpoolerUnavailable, a link that fails later as DirectLinkLost.
 */
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tunnel/devices/device_port.h"
#include "tunnel/devices/direct_connection.h"

namespace nt {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The device a serial URI names: COMn as this system calls it.
std::string serial_path(const std::string& device) {
    // Only digits may follow the prefix: COM3 passes 3 to serial_port_device, while COM alone,
    // COM3a or /dev/ttyS0 goes on unchanged as a path.
    if (device.size() > 3 && (device.rfind("COM", 0) == 0 || device.rfind("com", 0) == 0) &&
        device.find_first_not_of("0123456789", 3) == std::string::npos)
        return serial_port_device(std::stoul(device.substr(3)));
    return device;
}

speed_t speed_of(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        // A rate without a case above becomes 9600 with no error, so a further rate needs its own
        // line.
        default: return B9600;
    }
}

// Owns the descriptor from construction on and closes it in the destructor; the openers close it
// themselves only on paths where no FdConnection was made.
class FdConnection : public DirectConnection {
public:
    FdConnection(int fd, bool socket, std::string name) : fd_(fd), socket_(socket), name_(std::move(name)) {}
    ~FdConnection() override { close(fd_); }

    void write(std::string_view bytes, milliseconds limit) override {
        // One deadline covers the whole of `bytes`; a part that is taken does not extend it.
        const auto until = Clock::now() + limit;
        while (!bytes.empty()) {
            // MSG_NOSIGNAL makes a connection closed by the printer come back as EPIPE; without it
            // SIGPIPE would by default end the process.
            const ssize_t n = socket_ ? send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                      : ::write(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                // The printer may take only part: of 1000 bytes with 300 taken, the next turn
                // offers the other 700.
                bytes.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                throw DirectLinkLost(name_ + " stopped taking the job: " + std::strerror(errno));
            // Reached when the descriptor is full for now. An interrupted poll returns -1, which
            // just leads to another try at writing.
            pollfd p{fd_, POLLOUT, 0};
            const int wait = direct_time_left(until);
            if (wait == 0 || poll(&p, 1, wait) == 0)
                throw DirectLinkLost(name_ + " took no data for " + std::to_string(limit.count()) + " ms");
        }
    }

    std::string read_some(milliseconds limit) override {
        const auto until = Clock::now() + limit;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = poll(&p, 1, direct_time_left(until));
            if (ready < 0 && errno == EINTR) continue;
            // An empty result means nothing came within the limit; a lost link throws instead.
            if (ready <= 0) return {};
            char buffer[512];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) return std::string(buffer, static_cast<size_t>(n));
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (direct_time_left(until) == 0) return {};
                continue;
            }
            // A USB printer with nothing to say reads as the end; only a socket hangs up.
            if (n == 0 && !socket_) {
                if (direct_time_left(until) == 0) return {};
                // With a count of 0 poll looks at no descriptor and merely sleeps, at most 20 ms a
                // turn. The end of file would make a real poll return at once, and the loop would
                // spin until the deadline.
                p.events = 0;
                poll(&p, 0, std::min(direct_time_left(until), 20));
                continue;
            }
            throw DirectLinkLost(name_ + " closed the connection" +
                                 (n < 0 ? std::string(": ") + std::strerror(errno) : std::string()));
        }
    }

private:
    int fd_;
    bool socket_;
    std::string name_;
};

std::unique_ptr<DirectConnection> open_socket(const std::string& name, const DirectUri& uri, milliseconds limit) {
    // Set before the name lookup and shared by all addresses, so time spent on one leaves less for
    // the next.
    const auto until = Clock::now() + limit;
    const std::string where = name + " at " + uri.where();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int looked = getaddrinfo(uri.host.c_str(), std::to_string(uri.port).c_str(), &hints, &found);
    if (looked != 0) throw SpoolerUnavailable(where + " cannot be found: " + gai_strerror(looked));
    std::string why = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        // An address family this system cannot open is passed over, and `why` keeps what an
        // earlier address said.
        if (fd < 0) continue;
        int error = 0;
        if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                socklen_t size = sizeof error;
                // A non-blocking connect reports its result through SO_ERROR once the socket is
                // writable. getsockopt overwrites EINPROGRESS in `error`, with 0 when the connect
                // succeeded.
                if (poll(&p, 1, direct_time_left(until)) <= 0) error = ETIMEDOUT;
                else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
            }
        }
        if (error == 0) {
            freeaddrinfo(found);
            return std::make_unique<FdConnection>(fd, true, name);
        }
        why = error == ETIMEDOUT ? "no answer within " + std::to_string(limit.count()) + " ms" : std::strerror(error);
        close(fd);
    }
    freeaddrinfo(found);
    throw SpoolerUnavailable(where + " cannot be reached: " + why);
}

std::unique_ptr<DirectConnection> open_device(const std::string& name, const DirectUri& uri) {
    const bool serial = uri.kind == DirectUri::Kind::Serial;
    const std::string path = serial ? serial_path(uri.device) : uri.device;
    // O_NOCTTY keeps a serial port from becoming the controlling terminal. O_NONBLOCK keeps open
    // from waiting for a carrier and lets the limits of write and read_some hold.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const std::string said = name + " (" + path + ") cannot be opened: " + std::strerror(error);
        // Kept while it lasts, as a printer unplugged or switched off: a
        // permission an administrator grants needs no restart either.
        if (error == EACCES || error == EPERM)
            throw SpoolerUnavailable(said + "; the station's user may not use it: add that user to the group that owns " +
                                     path + " (on Debian the group lp: sudo adduser $USER lp), then log in again");
        throw SpoolerUnavailable(said);
    }
    if (serial) {
        termios t{};
        if (tcgetattr(fd, &t) != 0) {
            // Read before close, which may change errno. The plain PrinterError sets this apart
            // from the faults that pass.
            const std::string why = std::strerror(errno);
            close(fd);
            throw PrinterError(name + " (" + path + ") is not a serial port: " + why);
        }
        // Raw mode stops the terminal layer from changing job bytes, such as a line feed turned
        // into carriage return and line feed. CLOCAL ignores the modem lines and CREAD turns the
        // receiver on.
        cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&t, speed_of(uri.baud));
        cfsetospeed(&t, speed_of(uri.baud));
        tcsetattr(fd, TCSANOW, &t);
    }
    return std::make_unique<FdConnection>(fd, false, name);
}

}  // namespace

std::unique_ptr<DirectConnection> open_direct_connection(const std::string& name, const DirectUri& uri,
                                                         milliseconds limit) {
    if (uri.kind == DirectUri::Kind::Socket) return open_socket(name, uri, limit);
    return open_device(name, uri);
}

// Accepts every URI: on this system a bad one shows only when it is opened.
void check_direct_uri_here(const DirectUri&) {}

}  // namespace nt
