#pragma once
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

#include "tunnel/link/event_loop.h"

namespace nt {

// The event loop of a running QCoreApplication (or QApplication). Create it
// on the main thread after the application object.
class QtEventLoop : public EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    void post(Task task) override;
    bool post_and_wait(Task task) override;
    std::unique_ptr<RepeatingTimer> make_timer(std::chrono::milliseconds interval, Task on_fire) override;
    std::chrono::milliseconds now() const override;
    // Main thread.
    void shutdown() override;

private:
    struct Waiter;

    QObject context_;  // lives on the main thread; queued calls are delivered to it
    const std::chrono::steady_clock::time_point started_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::set<std::shared_ptr<Waiter>> waiters_;
    bool shut_down_ = false;
};

}  // namespace nt
