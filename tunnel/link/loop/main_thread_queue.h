#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace nt {

// Tasks handed to the main thread by any thread, in order, with the waiting
// hand-off of post_and_wait. The event loops keep one each and run it from
// their main thread: the thread that creates the queue.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // wake runs, with the queue's lock held, whenever the queue turns from
    // empty to waiting; it must not call back into the queue.
    explicit MainThreadQueue(std::function<void()> wake = nullptr)
        : wake_(std::move(wake)), main_thread_(std::this_thread::get_id()) {}

    bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

    void post(Task task);
    // On the main thread the task runs at once; from another thread this
    // returns once the task ran (true) or was dropped by shutdown (false).
    bool post_and_wait(Task task);

    // Main thread: runs the waiting tasks and those they post; how many ran.
    size_t run_all();
    // Waits up to timeout for a task to wait; true when one does.
    bool wait_for_task(std::chrono::milliseconds timeout);
    // Drops the waiting tasks, releases their posters, refuses new ones.
    // Main thread, so no task is running meanwhile.
    void shutdown();

private:
    struct Item {
        Task task;
        bool done = false;  // ran or dropped; guarded by mutex_
        bool ran = false;
    };
    void enqueue(std::shared_ptr<Item> item);

    std::function<void()> wake_;
    const std::thread::id main_thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Item>> items_;
    bool shut_down_ = false;
};

}  // namespace nt
