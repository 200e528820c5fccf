#pragma once
#include <chrono>
#include <functional>
#include <memory>

namespace nt {

// A repeating timer of an event loop. Its callback runs on the main thread;
// it may run nested inside itself when a callback hands control back to the
// loop (a modal dialog while printing). Main thread only.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void start() = 0;  // no effect when already running
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

// The main thread's event loop as the link sees it. Time and threads are
// injected through it so the link runs on Qt in the program and on a
// virtual clock in tests.
class EventLoop {
public:
    using Task = std::function<void()>;

    virtual ~EventLoop() = default;

    // Any thread: runs task on the main thread later, in posting order.
    virtual void post(Task task) = 0;

    // Any thread: runs task on the main thread and waits until it has run
    // (on the main thread itself it runs at once). Returns false, without
    // having run it, once the loop has been shut down.
    virtual bool post_and_wait(Task task) = 0;

    // Main thread: a stopped timer that calls on_fire every interval once
    // started. Destroying the timer stops it.
    virtual std::unique_ptr<RepeatingTimer> make_timer(std::chrono::milliseconds interval, Task on_fire) = 0;

    // Monotonic time of the loop.
    virtual std::chrono::milliseconds now() const = 0;

    // Refuses further tasks and releases every thread waiting in
    // post_and_wait. Owners call it before they wait for threads that post.
    virtual void shutdown() = 0;
};

}  // namespace nt
