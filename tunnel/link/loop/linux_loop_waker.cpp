/*
 * Puts a thread to sleep in poll until another thread writes to a pipe or a watched descriptor is
 * ready. wake() writes the byte. wait() polls the pipe's read end as entry 0, empties it, and
 * reports the caller's ready descriptors by position.
 */
#include "tunnel/link/loop/loop_waker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace nt {

// A pipe: one byte written wakes the poll on its read end.
struct LoopWaker::Handles {
    int read = -1;
    int write = -1;
};

LoopWaker::LoopWaker() : handles_(std::make_unique<Handles>()) {
    int fds[2];
    // Neither end blocks: wake() cannot hang on a full pipe, and the draining loop in wait() ends
    // once the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create the event loop's wake pipe");
    handles_->read = fds[0];
    handles_->write = fds[1];
}

LoopWaker::~LoopWaker() {
    ::close(handles_->read);
    ::close(handles_->write);
}

void LoopWaker::wake() {
    // A full pipe already wakes the loop; the byte is not needed then.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(handles_->write, &byte, 1);
}

std::vector<size_t> LoopWaker::wait(const std::vector<int>& fds, int timeout_ms) {
    std::vector<pollfd> polled;
    polled.push_back({handles_->read, POLLIN, 0});
    for (int fd : fds) polled.push_back({fd, POLLIN, 0});
    const int ready = ::poll(polled.data(), polled.size(), timeout_ms);
    if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
    std::vector<size_t> readable;
    if (ready <= 0) return readable;
    if (polled[0].revents & POLLIN) {
        char drain[64];
        while (::read(handles_->read, drain, sizeof drain) > 0) {
        }
    }
    // Entry 0 is the pipe, hence i - 1: with fds {7, 9} and only 9 ready, i is 2 and the result is
    // {1}. Hang-up and error count as readable so that the callback gets to see them.
    for (size_t i = 1; i < polled.size(); ++i)
        if (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) readable.push_back(i - 1);
    return readable;
}

}  // namespace nt
