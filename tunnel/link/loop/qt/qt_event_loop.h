#pragma once
#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <memory>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/link/loop/main_thread_queue.h"

namespace nt {

// The event loop of a running QCoreApplication (or QApplication). Create it
// on the main thread after the application object.
//
// Tasks from other threads wait in a queue of our own, guarded by a mutex,
// and a pipe wakes the loop; nothing crosses threads inside Qt's event
// objects, so the hand-off is visible to ThreadSanitizer (Qt itself is not
// instrumented).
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
    void run_posted();  // main thread

    QObject context_;  // lives on the main thread
    const std::chrono::steady_clock::time_point started_;
    int wake_read_ = -1;
    int wake_write_ = -1;
    std::unique_ptr<QSocketNotifier> wake_;
    MainThreadQueue queue_;
};

}  // namespace nt
