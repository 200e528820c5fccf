#pragma once
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/link/loop/loop_waker.h"
#include "tunnel/link/loop/main_thread_queue.h"
#include "tunnel/link/loop/timer_set.h"

namespace nt {

// The headless station's event loop: it sleeps on a LoopWaker (poll() on a
// wake pipe and on the descriptors it is asked to watch; an event object on
// Windows), with timers on the monotonic clock. It
// needs no GUI toolkit, so the headless station loads none. The thread that
// creates it is the main thread. Timers do not run nested inside their own
// callbacks: without windows nothing opens a modal loop.
class PollEventLoop : public EventLoop {
public:
    PollEventLoop();
    ~PollEventLoop() override;
    PollEventLoop(const PollEventLoop&) = delete;
    PollEventLoop& operator=(const PollEventLoop&) = delete;

    void post(Task task) override;
    bool post_and_wait(Task task) override;
    std::unique_ptr<RepeatingTimer> make_timer(std::chrono::milliseconds interval, Task on_fire) override;
    std::chrono::milliseconds now() const override;
    void shutdown() override;

    // Main thread: on_readable runs whenever fd can be read (it must read it).
    // POSIX only: on Windows run() then throws std::logic_error.
    void watch(int fd, Task on_readable);
    // Main thread: runs tasks, timers and watches until quit(); returns its status.
    int run();
    // Main thread: run() returns once the current callback is done.
    void quit(int status = 0);

private:
    void fire_due_timers();
    int poll_timeout_ms() const;

    const std::chrono::steady_clock::time_point started_;
    LoopWaker waker_;
    MainThreadQueue queue_;
    TimerSet timers_;
    std::vector<std::pair<int, Task>> watches_;
    bool quit_ = false;
    int status_ = 0;
};

}  // namespace nt
