/*
 * Carries tasks from other threads to the main thread through a deque under one mutex. Each task
 * sits in a shared Item, which a poster blocked in post_and_wait and run_all can both hold.
 * run_all marks the item done after its task, shutdown marks it done without running it, and
 * either one notifies the poster.
 */
#include "tunnel/link/loop/main_thread_queue.h"

namespace nt {

// Called with mutex_ held. Only the step from empty to non-empty wakes the loop: three posts to an
// empty queue before the next run_all give one wake_ call.
void MainThreadQueue::enqueue(std::shared_ptr<Item> item) {
    const bool was_empty = items_.empty();
    items_.push_back(std::move(item));
    changed_.notify_all();
    if (was_empty && wake_) wake_();
}

void MainThreadQueue::post(Task task) {
    auto item = std::make_shared<Item>();
    item->task = std::move(task);
    std::lock_guard lock(mutex_);
    if (!shut_down_) enqueue(std::move(item));
}

bool MainThreadQueue::post_and_wait(Task task) {
    if (on_main_thread()) {
        task();
        return true;
    }
    auto item = std::make_shared<Item>();
    item->task = std::move(task);
    std::unique_lock lock(mutex_);
    if (shut_down_) return false;
    enqueue(item);
    // Waits for done, not ran: ran is set before the task starts, done only after it has ended or
    // been dropped.
    changed_.wait(lock, [&] { return item->done; });
    return item->ran;
}

size_t MainThreadQueue::run_all() {
    size_t count = 0;
    for (;;) {
        std::shared_ptr<Item> item;
        {
            // The lock covers only the removal, so a running task can itself post.
            std::lock_guard lock(mutex_);
            if (items_.empty()) return count;
            item = std::move(items_.front());
            items_.pop_front();
        }
        // The poster is released even when the task throws.
        struct Release {
            MainThreadQueue& queue;
            Item& item;
            ~Release() {
                std::lock_guard lock(queue.mutex_);
                item.done = true;
                queue.changed_.notify_all();
            }
        } release{*this, *item};
        item->ran = true;
        item->task();
        ++count;
    }
}

bool MainThreadQueue::wait_for_task(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return !items_.empty() || shut_down_; }) && !items_.empty();
}

void MainThreadQueue::shutdown() {
    std::lock_guard lock(mutex_);
    shut_down_ = true;
    for (const auto& item : items_) item->done = true;
    items_.clear();
    changed_.notify_all();
}

}  // namespace nt
