#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace nt {

// Texts waiting to go to the tunnel server, oldest first. Written on the
// main thread, taken by the send loop of the current link only. A queue, so
// an acknowledgement not yet sent is never overwritten by the next one.
class Outbox {
public:
    void put(std::string text);
    // Puts text only when nothing waits; true when it was put.
    bool put_if_empty(std::string text);
    bool empty() const;

    // From now on only the link with this id takes texts.
    void set_taker(uint64_t link_id);

    // Blocks until a text waits for link_id (taken and removed in one step)
    // or stop is set (nothing is taken then).
    std::optional<std::string> take(uint64_t link_id, const std::atomic<bool>& stop);

    // Wakes every waiting take() after its stop flag was set.
    void wake();

    // Waits up to timeout for the queue to run empty; true when it did.
    bool wait_empty(std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> texts_;
    uint64_t taker_ = 0;
};

}  // namespace nt
