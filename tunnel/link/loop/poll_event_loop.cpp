/*
 * Runs tasks, descriptor callbacks and timers on one thread that sleeps in between. Each round of
 * run() sleeps until a wake-up, a readable descriptor or the next timer, then runs the queued
 * tasks, the callbacks of readable descriptors and the due timers, in that order. A post from
 * another thread ends the sleep because the queue calls waker_.wake() when it turns non-empty.
 */
#include "tunnel/link/loop/poll_event_loop.h"

#include <algorithm>
#include <stdexcept>

namespace nt {

PollEventLoop::PollEventLoop()
    : started_(std::chrono::steady_clock::now()),
      // Woken each time the queue turns non-empty, which keeps a pipe from filling.
      queue_([this] { waker_.wake(); }),
      timers_([this] { return now(); }) {}

PollEventLoop::~PollEventLoop() { shutdown(); }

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

int PollEventLoop::poll_timeout_ms() const {
    const auto next = timers_.next();
    if (!next) return -1;
    // A timer already overdue gives 0, so the wait only checks and returns. now() rounds down to
    // whole milliseconds, so the wait does not end just short of the due time and spin.
    return static_cast<int>(std::max(std::chrono::milliseconds(0), next->due - now()).count());
}

void PollEventLoop::fire_due_timers() {
    // Fixed once for the whole pass, so timers falling due while callbacks run are left to the
    // next round.
    const auto until = now();
    while (!quit_) {
        const auto t = timers_.next_due(until);
        if (!t) return;
        // A late timer fires once and keeps its rhythm from now, without a burst.
        t->due += t->interval;
        // Example: a 100 ms timer due at 100 but reached at 350 would next be due at 200; that has
        // passed too, so it becomes 450.
        if (t->due <= until) t->due = until + t->interval;
        t->on_fire();
    }
}

int PollEventLoop::run() {
    quit_ = false;
    while (!quit_) {
        std::vector<int> fds;
        for (const auto& w : watches_) fds.push_back(w.first);
        const std::vector<size_t> readable = waker_.wait(fds, poll_timeout_ms());
        queue_.run_all();
        // The positions fit watches_ because fds was filled from it in the same order.
        for (size_t i : readable) {
            if (quit_) break;
            watches_[i].second();
        }
        if (!quit_) fire_due_timers();
    }
    return status_;
}

}  // namespace nt
