#include "tunnel/link/poll_event_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace nt {

PollEventLoop::PollEventLoop()
    : started_(std::chrono::steady_clock::now()), queue_([this] {
          // One byte each time the queue turns non-empty keeps the pipe from filling.
          const char byte = 1;
          [[maybe_unused]] const ssize_t n = ::write(wake_write_, &byte, 1);
      }),
      timers_([this] { return now(); }) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create the event loop's wake pipe");
    wake_read_ = fds[0];
    wake_write_ = fds[1];
}

PollEventLoop::~PollEventLoop() {
    shutdown();
    ::close(wake_read_);
    ::close(wake_write_);
}

void PollEventLoop::post(Task task) { queue_.post(std::move(task)); }

bool PollEventLoop::post_and_wait(Task task) { return queue_.post_and_wait(std::move(task)); }

std::unique_ptr<RepeatingTimer> PollEventLoop::make_timer(std::chrono::milliseconds interval, Task on_fire) {
    if (!queue_.on_main_thread()) throw std::logic_error("timers are made on the main thread");
    return timers_.make(interval, std::move(on_fire));
}

std::chrono::milliseconds PollEventLoop::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
}

void PollEventLoop::shutdown() { queue_.shutdown(); }

void PollEventLoop::watch(int fd, Task on_readable) { watches_.emplace_back(fd, std::move(on_readable)); }

void PollEventLoop::quit(int status) {
    quit_ = true;
    status_ = status;
}

// -1 means no timer is pending; an overdue timer gives 0, so a negative difference cannot pass for
// -1.
int PollEventLoop::poll_timeout_ms() const {
    const auto next = timers_.next();
    if (!next) return -1;
    return static_cast<int>(std::max(std::chrono::milliseconds(0), next->due - now()).count());
}

void PollEventLoop::fire_due_timers() {
    // The limit is read once, so slow callbacks do not extend this round. With interval 100, due
    // 1000 and until 1350, due becomes 1100, still late, and then 1450.
    const auto until = now();
    while (!quit_) {
        const auto t = timers_.next_due(until);
        if (!t) return;
        // A late timer fires once and keeps its rhythm from now, without a burst.
        t->due += t->interval;
        if (t->due <= until) t->due = until + t->interval;
        t->on_fire();
    }
}

int PollEventLoop::run() {
    quit_ = false;
    while (!quit_) {
        std::vector<pollfd> fds;
        fds.push_back({wake_read_, POLLIN, 0});
        for (const auto& w : watches_) fds.push_back({w.first, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), poll_timeout_ms());
        if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            char drain[64];
            while (::read(wake_read_, drain, sizeof drain) > 0) {
            }
        }
        queue_.run_all();
        for (size_t i = 1; i < fds.size() && !quit_; ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) watches_[i - 1].second();
        if (!quit_) fire_due_timers();
    }
    return status_;
}

}  // namespace nt
