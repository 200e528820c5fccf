#include "tunnel/link/poll_event_loop.h"

#include <algorithm>
#include <stdexcept>

namespace nt {

struct PollEventLoop::TimerState {
    std::chrono::milliseconds interval;
    Task on_fire;
    bool active = false;
    std::chrono::milliseconds due{0};
};

class PollEventLoop::Timer : public RepeatingTimer {
public:
    Timer(PollEventLoop& loop, std::shared_ptr<TimerState> state) : loop_(loop), state_(std::move(state)) {}
    ~Timer() override {
        state_->active = false;
        std::erase(loop_.timers_, state_);
    }
    void start() override {
        if (state_->active) return;
        state_->active = true;
        state_->due = loop_.now() + state_->interval;
    }
    void stop() override { state_->active = false; }
    bool active() const override { return state_->active; }

private:
    PollEventLoop& loop_;
    std::shared_ptr<TimerState> state_;
};

PollEventLoop::PollEventLoop()
    : main_thread_(std::this_thread::get_id()),
      started_(std::chrono::steady_clock::now()),
      // Woken each time the queue turns non-empty, which keeps a pipe from filling.
      queue_([this] { waker_.wake(); }) {}

PollEventLoop::~PollEventLoop() { shutdown(); }

void PollEventLoop::post(Task task) { queue_.post(std::move(task)); }

bool PollEventLoop::post_and_wait(Task task) {
    if (on_main_thread()) {
        task();
        return true;
    }
    return queue_.post_and_wait(std::move(task));
}

std::unique_ptr<RepeatingTimer> PollEventLoop::make_timer(std::chrono::milliseconds interval, Task on_fire) {
    if (!on_main_thread()) throw std::logic_error("timers are made on the main thread");
    auto state = std::make_shared<TimerState>();
    state->interval = interval;
    state->on_fire = std::move(on_fire);
    timers_.push_back(state);
    return std::make_unique<Timer>(*this, state);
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
    const auto at = now();
    std::chrono::milliseconds wait{-1};
    for (const auto& t : timers_) {
        if (!t->active) continue;
        const auto left = std::max(std::chrono::milliseconds(0), t->due - at);
        if (wait.count() < 0 || left < wait) wait = left;
    }
    return static_cast<int>(wait.count());
}

void PollEventLoop::fire_due_timers() {
    // A copy: a callback may stop or destroy timers.
    const auto timers = timers_;
    for (const auto& t : timers) {
        if (quit_) return;
        if (!t->active || t->due > now()) continue;
        // A late timer fires once and keeps its rhythm from now, without a burst.
        t->due += t->interval;
        if (t->due <= now()) t->due = now() + t->interval;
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
        for (size_t i : readable) {
            if (quit_) break;
            watches_[i].second();
        }
        if (!quit_) fire_due_timers();
    }
    return status_;
}

}  // namespace nt
