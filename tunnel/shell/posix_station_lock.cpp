#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tunnel/shell/station_lock.h"

namespace nt {
namespace {

std::string read_all(int fd) {
    std::string text;
    char buffer[64];
    ssize_t n = 0;
    off_t at = 0;
    while ((n = ::pread(fd, buffer, sizeof buffer, at)) > 0 && text.size() < 256) {
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

}  // namespace

struct StationLock::Handle {
    int fd = -1;
};

StationLock::StationLock(const std::string& folder, bool headless) : handle_(std::make_unique<Handle>()) {
    const std::string file = folder + "/station.lock";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Close-on-exec: a program the station starts must not keep its lock.
    handle_->fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (handle_->fd < 0) throw std::runtime_error("cannot open " + file + ": " + std::strerror(errno));
    if (::flock(handle_->fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const int fd = handle_->fd;
        if (error == EWOULDBLOCK) {
            const StationHolder holder = wait_for_station_holder([fd] { return read_all(fd); });
            ::close(fd);
            throw StationAlreadyRunning(holder);
        }
        ::close(fd);
        throw std::runtime_error("cannot lock " + file + ": " + std::strerror(error));
    }
    const std::string text = station_holder_text({static_cast<long>(::getpid()), headless});
    if (::ftruncate(handle_->fd, 0) != 0 ||
        ::pwrite(handle_->fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        const int error = errno;
        ::close(handle_->fd);
        throw std::runtime_error("cannot write " + file + ": " + std::strerror(error));
    }
}

StationLock::~StationLock() {
    // The file stays: removing it would let a third start lock a new file
    // while a second still holds the old one.
    ::close(handle_->fd);
}

}  // namespace nt
