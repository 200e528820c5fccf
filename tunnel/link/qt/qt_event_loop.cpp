#include "tunnel/link/qt/qt_event_loop.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace nt {
namespace {

// QTimer never delivers a timer's event again while a handler of that
// timer is still running, so a handler that opens a modal dialog would stop
// its own timer. Firing through a queued call lets the next firing run
// nested, as the dispatcher expects; at most one call waits at a time.
class QtRepeatingTimer : public RepeatingTimer {
public:
    QtRepeatingTimer(QObject* context, std::chrono::milliseconds interval, EventLoop::Task on_fire)
        : context_(context), on_fire_(std::make_shared<EventLoop::Task>(std::move(on_fire))),
          queued_(std::make_shared<bool>(false)) {
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, context_, [this] {
            if (*queued_) return;
            *queued_ = true;
            QMetaObject::invokeMethod(
                context_,
                [on_fire = std::weak_ptr(on_fire_), queued = queued_] {
                    *queued = false;
                    if (auto fire = on_fire.lock()) (*fire)();
                },
                Qt::QueuedConnection);
        });
    }
    void start() override {
        if (!timer_.isActive()) timer_.start();
    }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }

private:
    QObject* context_;
    QTimer timer_;
    std::shared_ptr<EventLoop::Task> on_fire_;  // a queued call after destruction finds it gone
    std::shared_ptr<bool> queued_;
};

}  // namespace

struct QtEventLoop::Waiter {
    bool done = false;  // ran, or released by shutdown; guarded by the loop's mutex
    bool ran = false;
};

QtEventLoop::QtEventLoop() : started_(std::chrono::steady_clock::now()) {}

QtEventLoop::~QtEventLoop() { shutdown(); }

void QtEventLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        if (shut_down_) return;
    }
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

bool QtEventLoop::post_and_wait(Task task) {
    if (QThread::currentThread() == context_.thread()) {
        task();
        return true;
    }
    auto waiter = std::make_shared<Waiter>();
    {
        std::lock_guard lock(mutex_);
        if (shut_down_) return false;
        waiters_.insert(waiter);
    }
    QMetaObject::invokeMethod(
        &context_,
        [this, waiter, task = std::move(task)] {
            {
                std::lock_guard lock(mutex_);
                if (waiter->done) return;  // released by shutdown: the poster's data is gone
            }
            struct Release {
                QtEventLoop& loop;
                Waiter& waiter;
                ~Release() {
                    std::lock_guard lock(loop.mutex_);
                    waiter.done = true;
                    loop.finished_.notify_all();
                }
            } release{*this, *waiter};
            waiter->ran = true;
            task();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return waiter->done; });
    waiters_.erase(waiter);
    return waiter->ran;
}

std::unique_ptr<RepeatingTimer> QtEventLoop::make_timer(std::chrono::milliseconds interval, Task on_fire) {
    return std::make_unique<QtRepeatingTimer>(&context_, interval, std::move(on_fire));
}

std::chrono::milliseconds QtEventLoop::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
}

void QtEventLoop::shutdown() {
    std::lock_guard lock(mutex_);
    shut_down_ = true;
    for (const auto& waiter : waiters_) waiter->done = true;
    finished_.notify_all();
}

}  // namespace nt
