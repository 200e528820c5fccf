#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tunnel/link/loop/event_loop.h"

namespace nt {

// The repeating timers of an event loop that fires them itself (the
// headless loop on the real clock, the test loop on a virtual one).
class TimerSet {
public:
    struct Timer {
        std::chrono::milliseconds interval;
        EventLoop::Task on_fire;
        bool active = false;
        std::chrono::milliseconds due{0};
        uint64_t order = 0;  // earlier-started timers fire first at equal times
    };

    // now: the loop's clock.
    explicit TimerSet(std::function<std::chrono::milliseconds()> now) : now_(std::move(now)) {}

    // A stopped timer; destroying it takes it out of the set.
    std::unique_ptr<RepeatingTimer> make(std::chrono::milliseconds interval, EventLoop::Task on_fire);

    // The active timer due first, at or before `until`; nullptr when none.
    std::shared_ptr<Timer> next_due(std::chrono::milliseconds until) const;
    // When the next active timer is due; nothing when none is active.
    std::shared_ptr<Timer> next() const { return next_due(std::chrono::milliseconds::max()); }

private:
    class Handle;
    std::function<std::chrono::milliseconds()> now_;
    std::vector<std::shared_ptr<Timer>> timers_;
    uint64_t next_order_ = 0;
};

}  // namespace nt
