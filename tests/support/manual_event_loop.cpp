/*
 * Drives an event loop by hand, on a clock that is only a number. Tasks go through queue_, which
 * other threads may post to, while timers sit in timers_ and read the clock through a callback.
 * The pumping methods run posted tasks first, then either fire timers by moving now_ or sleep on
 * real time.
 */
#include "tests/support/manual_event_loop.h"

#include <algorithm>
#include <stdexcept>

namespace nt {

ManualEventLoop::ManualEventLoop() : timers_([this] { return now_; }) {}

ManualEventLoop::~ManualEventLoop() { shutdown(); }

void ManualEventLoop::post(Task task) { queue_.post(std::move(task)); }

bool ManualEventLoop::post_and_wait(Task task) { return queue_.post_and_wait(std::move(task)); }

std::unique_ptr<RepeatingTimer> ManualEventLoop::make_timer(std::chrono::milliseconds interval, Task on_fire) {
    if (!queue_.on_main_thread()) throw std::logic_error("timers are made on the main thread");
    return timers_.make(interval, std::move(on_fire));
}

std::chrono::milliseconds ManualEventLoop::now() const { return now_; }

void ManualEventLoop::shutdown() { queue_.shutdown(); }

size_t ManualEventLoop::run_posted() { return queue_.run_all(); }

void ManualEventLoop::advance(std::chrono::milliseconds d) {
    const auto target = now_ + d;
    for (;;) {
        run_posted();
        const auto next = timers_.next_due(target);
        // A 1 s timer made at 0 and advanced by 3 s fires at 1, 2 and 3 s, with now_ at each due
        // time.
        if (!next) break;
        now_ = std::max(now_, next->due);
        // Rescheduled before the callback runs, so a nested advance() doesn't find the same firing
        // still due.
        next->due += next->interval;
        next->on_fire();  // may advance the clock itself (nested loop)
    }
    now_ = std::max(now_, target);
}

bool ManualEventLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds real_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + real_timeout;
    for (;;) {
        run_posted();
        if (done()) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0)) return done();
        // Capped at 50 ms so that done() is checked again even when another thread changes its
        // state without posting.
        queue_.wait_for_task(std::min(left, std::chrono::milliseconds(50)));
    }
}

bool ManualEventLoop::run_until_advancing(const std::function<bool()>& done, std::chrono::milliseconds virtual_step,
                                          std::chrono::milliseconds real_timeout, std::chrono::milliseconds idle_step) {
    const auto deadline = std::chrono::steady_clock::now() + real_timeout;
    for (;;) {
        run_posted();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return done();
        if (!queue_.wait_for_task(idle_step)) advance(virtual_step);
    }
}

}  // namespace nt
