/*
 * Keeps the timers of a loop and picks the next one to fire; the loop itself moves the due time on
 * and calls the callback. Each Timer is shared between the set and the Handle given to the timer's
 * owner, so a loop holding the result of next_due() keeps it alive even if the callback destroys
 * the handle. A Handle refers back to its set and must not outlive it.
 */
#include "tunnel/link/loop/timer_set.h"

#include <algorithm>

namespace nt {

class TimerSet::Handle : public RepeatingTimer {
public:
    Handle(TimerSet& set, std::shared_ptr<Timer> timer) : set_(set), timer_(std::move(timer)) {}
    ~Handle() override {
        timer_->active = false;
        std::erase(set_.timers_, timer_);
    }
    void start() override {
        if (timer_->active) return;
        timer_->active = true;
        // The first firing comes one full interval after the start, and a restart after stop()
        // begins a new interval.
        timer_->due = set_.now_() + timer_->interval;
        timer_->order = set_.next_order_++;
    }
    void stop() override { timer_->active = false; }
    bool active() const override { return timer_->active; }

private:
    TimerSet& set_;
    std::shared_ptr<Timer> timer_;
};

std::unique_ptr<RepeatingTimer> TimerSet::make(std::chrono::milliseconds interval, EventLoop::Task on_fire) {
    auto timer = std::make_shared<Timer>();
    timer->interval = interval;
    timer->on_fire = std::move(on_fire);
    timers_.push_back(timer);
    return std::make_unique<Handle>(*this, timer);
}

std::shared_ptr<TimerSet::Timer> TimerSet::next_due(std::chrono::milliseconds until) const {
    std::shared_ptr<Timer> next;
    for (const auto& t : timers_) {
        if (!t->active || t->due > until) continue;
        // At equal due times the lower order wins: of two timers due at 200 with orders 3 and 5,
        // the one with 3 is returned.
        if (!next || t->due < next->due || (t->due == next->due && t->order < next->order)) next = t;
    }
    return next;
}

}  // namespace nt
