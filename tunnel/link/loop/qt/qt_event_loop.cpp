#include "tunnel/link/loop/qt/qt_event_loop.h"

#include <QMetaObject>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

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

QtEventLoop::QtEventLoop()
    : started_(std::chrono::steady_clock::now()), queue_([this] {
          // One byte each time the queue turns non-empty keeps the pipe from filling.
          const char byte = 1;
          [[maybe_unused]] const ssize_t n = ::write(wake_write_, &byte, 1);
      }) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create the event loop's wake pipe");
    wake_read_ = fds[0];
    wake_write_ = fds[1];
    wake_ = std::make_unique<QSocketNotifier>(wake_read_, QSocketNotifier::Read);
    QObject::connect(wake_.get(), &QSocketNotifier::activated, &context_, [this] { run_posted(); });
}

QtEventLoop::~QtEventLoop() {
    shutdown();
    wake_.reset();
    ::close(wake_read_);
    ::close(wake_write_);
}

void QtEventLoop::run_posted() {
    char drain[64];
    while (::read(wake_read_, drain, sizeof drain) > 0) {
    }
    queue_.run_all();
}

void QtEventLoop::post(Task task) { queue_.post(std::move(task)); }

bool QtEventLoop::post_and_wait(Task task) { return queue_.post_and_wait(std::move(task)); }

std::unique_ptr<RepeatingTimer> QtEventLoop::make_timer(std::chrono::milliseconds interval, Task on_fire) {
    return std::make_unique<QtRepeatingTimer>(&context_, interval, std::move(on_fire));
}

std::chrono::milliseconds QtEventLoop::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
}

void QtEventLoop::shutdown() { queue_.shutdown(); }

}  // namespace nt
