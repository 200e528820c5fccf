/*
 * An event loop on a virtual clock that advance() moves, while tasks may still come from other
 * threads. advance() fires timers in order of due time and runs posted tasks before looking for
 * each one. run_until() runs tasks until a condition holds, and run_until_advancing() also moves
 * the virtual clock when no task arrives. Their timeouts are measured on steady_clock, so virtual
 * time does not use them up.
 */
#include "tunnel/link/manual_event_loop.h"

#include <algorithm>
#include <stdexcept>

namespace nt {

struct ManualEventLoop::TimerState {
    std::chrono::milliseconds interval;
    Task on_fire;
    bool active = false;
    std::chrono::milliseconds due{0};
    uint64_t order = 0;  // earlier-started timers fire first at equal times
};

class ManualEventLoop::Timer : public RepeatingTimer {
public:
    Timer(ManualEventLoop& loop, std::shared_ptr<TimerState> state) : loop_(loop), state_(std::move(state)) {}
    ~Timer() override {
        state_->active = false;
        // The list shares the state with this handle; once it is taken out, later searches in
        // advance() no longer find it.
        std::erase(loop_.timers_, state_);
    }
    void start() override {
        if (state_->active) return;
        state_->active = true;
        state_->due = loop_.now_ + state_->interval;
        state_->order = loop_.next_timer_order_++;
    }
    void stop() override { state_->active = false; }
    bool active() const override { return state_->active; }

private:
    ManualEventLoop& loop_;
    std::shared_ptr<TimerState> state_;
};

ManualEventLoop::ManualEventLoop() : main_thread_(std::this_thread::get_id()) {}

ManualEventLoop::~ManualEventLoop() { shutdown(); }

void ManualEventLoop::post(Task task) { queue_.post(std::move(task)); }

bool ManualEventLoop::post_and_wait(Task task) {
    if (on_main_thread()) {
        task();
        return true;
    }
    return queue_.post_and_wait(std::move(task));
}

std::unique_ptr<RepeatingTimer> ManualEventLoop::make_timer(std::chrono::milliseconds interval, Task on_fire) {
    if (!on_main_thread()) throw std::logic_error("timers are made on the main thread");
    auto state = std::make_shared<TimerState>();
    state->interval = interval;
    state->on_fire = std::move(on_fire);
    timers_.push_back(state);
    return std::make_unique<Timer>(*this, state);
}

std::chrono::milliseconds ManualEventLoop::now() const { return now_; }

void ManualEventLoop::shutdown() { queue_.shutdown(); }

size_t ManualEventLoop::run_posted() { return queue_.run_all(); }

void ManualEventLoop::advance(std::chrono::milliseconds d) {
    const auto target = now_ + d;
    // Example: with a 100 ms timer started at 0, advance(250) fires it at 100 and 200 and leaves
    // the clock at 250, the next firing being due at 300. The list is searched anew each round
    // because callbacks may start, stop or destroy timers.
    for (;;) {
        run_posted();
        std::shared_ptr<TimerState> next;
        for (const auto& t : timers_) {
            if (!t->active || t->due > target) continue;
            if (!next || t->due < next->due || (t->due == next->due && t->order < next->order)) next = t;
        }
        if (!next) break;
        // After a nested advance() a due time can lie behind now_; max keeps the clock from going
        // backwards.
        now_ = std::max(now_, next->due);
        // Moved on before the callback, so that an advance() nested in it finds the next firing
        // and not this one again.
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
        // Sleeps at most 50 ms of real time at once, so a condition that turns true without a task
        // being posted is still noticed.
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
        // Virtual time moves on only when the wait brings no task, which gives other threads up to
        // idle_step of real time to post first.
        if (!queue_.wait_for_task(idle_step)) advance(virtual_step);
    }
}

}  // namespace nt
