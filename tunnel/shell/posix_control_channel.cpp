/*
 * Links a running station with local clients over a Unix stream socket in a folder under the state
 * directory. The listener prepares the folder, clears a leftover socket file, binds, and hands out
 * a connection for each peer it accepts; a client opens the same folder and connects. Both ends
 * use SocketConnection, which needs a non-blocking descriptor so that wait_for can hold one
 * deadline over partial reads and writes. A pipe carries the stop: its byte is never read, so
 * accept and the accepted connections all find it readable from then on.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tunnel/shell/control_channel.h"

namespace nt {
namespace {

// A folder of its own, so the station's user alone can reach the socket
// even where the state folder is a portable copy's folder others may read.
constexpr const char* kFolder = "control";
constexpr const char* kSocket = "station.sock";

std::string folder_of(const std::string& state_dir) { return state_dir + "/" + kFolder; }

std::string errno_text(int error) { return std::strerror(error); }

// Sole owner of a descriptor, -1 meaning none. It can be moved but not copied, so each descriptor
// is closed once.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The socket's address; through the folder's descriptor when its path is
// longer than an address holds (a deep state folder).
sockaddr_un address_of(const std::string& path, int folder_fd) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = path;
    // The comparison includes equality to leave room for the final zero byte. The /proc form works
    // only while folder_fd is open, so the caller keeps the folder open until bind or connect is
    // done.
    if (name.size() >= sizeof address.sun_path)
        name = "/proc/self/fd/" + std::to_string(folder_fd) + "/" + kSocket;
    if (name.size() >= sizeof address.sun_path) throw std::runtime_error("the path " + path + " is too long for a socket");
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return address;
}

Fd open_folder(const std::string& folder) {
    // O_PATH asks for a handle on the folder without read access to it; with O_DIRECTORY and
    // O_NOFOLLOW, a symbolic link in its place is refused.
    Fd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        // Kept at once, since building the message may change errno.
        const int error = errno;
        if (error == ENOENT) throw NoStationListening("nothing listens at " + folder + "/" + kSocket);
        throw std::runtime_error("cannot open " + folder + ": " + errno_text(error));
    }
    return fd;
}

// Waits for `events` on fd, or for the stop; the revents, 0 on time out, -1 at the stop.
int wait_for(int fd, short events, int stop_fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        pollfd fds[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
        // The cast above cuts off part of a millisecond, so 1 is added to avoid waking just before
        // the deadline and spinning. Waits are capped at 2^30 ms to fit poll's int; a longer one
        // goes round the loop again.
        const int n = ::poll(fds, stop_fd >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)) + 1);
        if (n < 0 && errno == EINTR) continue;
        // Given back as an event, not a time out: write_all takes it as failure, the others go on
        // to their own call.
        if (n < 0) return POLLERR;
        // Checked before fd's own events, so a stop wins over data that is waiting.
        if (stop_fd >= 0 && fds[1].revents) return -1;
        if (n > 0) return fds[0].revents;
    }
}

class SocketConnection : public ControlConnection {
public:
    // `stop_fd` readable means the listener stopped; -1 for a client's end.
    SocketConnection(Fd fd, int stop_fd) : fd_(std::move(fd)), stop_fd_(stop_fd) {}

    // The time covers the whole line, so a peer sending byte by byte cannot stretch it. On a time
    // out or a close, the part received so far is returned. Bytes after the newline in the same
    // chunk are not kept: a peer sends one line and waits for the answer.
    Received read_line(size_t limit, std::chrono::milliseconds time) override {
        const auto deadline = std::chrono::steady_clock::now() + time;
        Received received;
        char buffer[4096];
        for (;;) {
            const int ready = wait_for(fd_.get(), POLLIN, stop_fd_, deadline);
            if (ready == 0) return {Read::TimedOut, std::move(received.line)};
            if (ready < 0) return {Read::Closed, std::move(received.line)};
            const ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, 0);
            // Readiness is only a hint; with nothing to read after all, it waits again under the
            // same deadline.
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return {Read::Closed, std::move(received.line)};
            const char* end = static_cast<const char*>(std::memchr(buffer, '\n', static_cast<size_t>(n)));
            received.line.append(buffer, end ? static_cast<size_t>(end - buffer) : static_cast<size_t>(n));
            // Tested before the newline, so a complete line can be too long as well: with a limit
            // of 10, a line of 10 passes, one of 12 comes back as its first 10 bytes with TooLong.
            if (received.line.size() > limit) {
                received.line.resize(limit);
                return {Read::TooLong, std::move(received.line)};
            }
            if (end) return {Read::Line, std::move(received.line)};
        }
    }

    // Sends first and waits only when the socket's buffer is full. False may mean that part of the
    // bytes has already gone out.
    bool write_all(std::string_view bytes, std::chrono::milliseconds time) override {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a vanished peer into an error here; otherwise SIGPIPE would end
            // the process by default.
            const ssize_t n = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN) return false;
            const int ready = wait_for(fd_.get(), POLLOUT, stop_fd_, deadline);
            if (ready <= 0 || (ready & (POLLERR | POLLHUP))) return false;
        }
        return true;
    }

private:
    Fd fd_;
    int stop_fd_;
};

bool is_ours(const struct stat& st) { return st.st_uid == ::geteuid(); }

class SocketListener : public ControlListener {
public:
    // The steps depend on their order: the folder is checked and closed to others before a socket
    // appears in it, and the old socket file goes before bind, which fails on an existing name.
    explicit SocketListener(const std::string& state_dir) : path_(control_address(state_dir)) {
        const std::string folder = folder_of(state_dir);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot make " + folder + ": " + errno_text(errno));
        folder_ = open_folder(folder);
        struct stat st {};
        // Asked of the open descriptor, not the path, so the folder checked is the one used from
        // here on, even if the path is replaced meanwhile.
        if (::fstat(folder_.get(), &st) != 0 || !S_ISDIR(st.st_mode) || !is_ours(st))
            throw std::runtime_error(folder + " is not a folder of this user's");
        // Through /proc: an O_PATH descriptor takes no fchmod.
        const std::string by_fd = "/proc/self/fd/" + std::to_string(folder_.get());
        // Needed for a folder that existed already, say with 0755: mkdir's mode applies only to a
        // new one.
        if ((st.st_mode & 07777) != 0700 && ::chmod(by_fd.c_str(), 0700) != 0)
            throw std::runtime_error("cannot make " + folder + " this user's alone: " + errno_text(errno));

        const sockaddr_un address = address_of(path_, folder_.get());
        take_over(address);
        socket_ = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket_.get() < 0) throw std::runtime_error("cannot make a socket: " + errno_text(errno));
        if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot listen at " + path_ + ": " + errno_text(errno));
        bound_ = true;
        const std::string socket_by_fd = by_fd + "/" + kSocket;
        // The mode is set before listen, while connecting is still refused.
        if (::chmod(socket_by_fd.c_str(), 0600) != 0 || ::listen(socket_.get(), 16) != 0)
            throw std::runtime_error("cannot listen at " + path_ + ": " + errno_text(errno));
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe: " + errno_text(errno));
        stop_read_ = Fd(pipe_fds[0]);
        stop_write_ = Fd(pipe_fds[1]);
    }

    ~SocketListener() override {
        // The next start would take it over; a tidy end leaves nothing behind.
        if (bound_) ::unlink(("/proc/self/fd/" + std::to_string(folder_.get()) + "/" + kSocket).c_str());
    }

    // Returns nullptr only at the stop. The deadline is the clock's maximum, so waiting has no
    // practical end, and a client dropped by `continue` is closed by its Fd.
    std::unique_ptr<ControlConnection> accept() override {
        for (;;) {
            const int ready = wait_for(socket_.get(), POLLIN, stop_read_.get(), std::chrono::steady_clock::time_point::max());
            if (ready < 0) return nullptr;
            Fd client(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (client.get() < 0) continue;  // gone before it was taken, or EINTR
            ucred peer{};
            socklen_t size = sizeof peer;
            // Another user (root, or one let into the folder) is not this station's to answer.
            if (::getsockopt(client.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
                continue;
            // The connection borrows the pipe's read end without owning it, so this listener must
            // outlive it.
            return std::make_unique<SocketConnection>(std::move(client), stop_read_.get());
        }
    }

    void stop() override {
        const char byte = 1;
        // The result can be ignored: the write fails for a full pipe, but that one is readable
        // already, so calling stop again does no harm.
        [[maybe_unused]] const ssize_t n = ::write(stop_write_.get(), &byte, 1);
    }

private:
    // A socket file nobody answers at is what a killed station left.
    void take_over(const sockaddr_un& address) {
        // Non-blocking, so a full backlog answers EAGAIN instead of holding up the start. A
        // station that is alive sees this probe as a client that leaves without a word.
        Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (probe.get() < 0) throw std::runtime_error("cannot make a socket: " + errno_text(errno));
        // EAGAIN: one that listens, with a full backlog.
        if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN)
            throw std::runtime_error("another station answers at " + path_);
        ::unlink(("/proc/self/fd/" + std::to_string(folder_.get()) + "/" + kSocket).c_str());
    }

    const std::string path_;
    Fd folder_;
    Fd socket_;
    Fd stop_read_;
    Fd stop_write_;
    bool bound_ = false;
};

}  // namespace

std::string control_address(const std::string& state_dir) { return folder_of(state_dir) + "/" + kSocket; }

std::unique_ptr<ControlListener> ControlListener::open(const std::string& state_dir) {
    return std::make_unique<SocketListener>(state_dir);
}

std::unique_ptr<ControlConnection> connect_control(const std::string& state_dir, std::chrono::milliseconds time) {
    const std::string path = control_address(state_dir);
    // Held until the end of the function because the address may lead through this descriptor.
    const Fd folder = open_folder(folder_of(state_dir));
    const sockaddr_un address = address_of(path, folder.get());
    // Left blocking for now, because the send time out set below is what limits connect; 1500 ms
    // becomes 1 s and 500000 µs.
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) throw std::runtime_error("cannot make a socket: " + errno_text(errno));
    // A station too busy to take it in time is one that does not answer.
    const timeval limit{static_cast<time_t>(time.count() / 1000), static_cast<suseconds_t>(time.count() % 1000 * 1000)};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        // No socket file, or one without a listener: both mean no station is running, which
        // callers can tell from other failures by the exception's type.
        if (error == ENOENT || error == ECONNREFUSED) throw NoStationListening("nothing listens at " + path);
        throw std::runtime_error("cannot reach the station at " + path + ": " + errno_text(error));
    }
    if (::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot use the socket: " + errno_text(errno));
    // Ownership passes to the connection; -1 because a client has no listener whose stop it should
    // watch.
    return std::make_unique<SocketConnection>(Fd(fd.release()), -1);
}

}  // namespace nt
