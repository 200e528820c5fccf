#pragma once
#include <memory>
#include <thread>
#include <vector>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/link/loop/main_thread_queue.h"
#include "tunnel/link/loop/timer_set.h"

namespace nt {

// An event loop on a virtual clock for tests: time moves only when the test
// calls advance(), and posted tasks run only when the test pumps them, so
// timers of 20 s or 10 x 1 s take no real time and fire in a known order.
// The thread that creates it is the main thread; other threads may post.
class ManualEventLoop : public EventLoop {
public:
    ManualEventLoop();
    ~ManualEventLoop() override;

    void post(Task task) override;
    bool post_and_wait(Task task) override;
    std::unique_ptr<RepeatingTimer> make_timer(std::chrono::milliseconds interval, Task on_fire) override;
    std::chrono::milliseconds now() const override;
    void shutdown() override;

    // Main thread. Runs the tasks posted so far and those they post;
    // returns how many ran.
    size_t run_posted();

    // Main thread. Moves the clock forward by d, firing each due timer at
    // its own time in time order, with posted tasks run after each firing.
    // May be called from inside a timer callback (a nested loop).
    void advance(std::chrono::milliseconds d);

    // Main thread. Runs posted tasks until done() holds or real_timeout
    // (wall-clock) has passed, sleeping while nothing is posted. The clock
    // does not move. Returns done().
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds real_timeout);

    // Main thread. Like run_until, but when nothing has been posted for
    // idle_step of wall-clock time the clock moves by virtual_step, so
    // timers keep firing while threads do real work.
    bool run_until_advancing(const std::function<bool()>& done, std::chrono::milliseconds virtual_step,
                             std::chrono::milliseconds real_timeout,
                             std::chrono::milliseconds idle_step = std::chrono::milliseconds(20));

private:
    MainThreadQueue queue_;
    std::chrono::milliseconds now_{0};  // main thread only
    TimerSet timers_;                   // main thread only
};

}  // namespace nt
