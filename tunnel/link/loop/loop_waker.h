#pragma once
#include <memory>
#include <vector>

namespace nt {

// What the headless event loop sleeps on: a wake-up any thread can give,
// and (POSIX) descriptors to watch for reading. One per loop.
class LoopWaker {
public:
    LoopWaker();  // throws std::runtime_error when the system refuses
    ~LoopWaker();
    LoopWaker(const LoopWaker&) = delete;
    LoopWaker& operator=(const LoopWaker&) = delete;

    // Any thread: the current or next wait() returns.
    void wake();

    // Sleeps until wake(), one of fds can be read, or timeout_ms has passed
    // (-1: no limit); returns the positions in fds that can be read. A
    // platform without descriptors to watch throws std::logic_error for a
    // non-empty fds.
    std::vector<size_t> wait(const std::vector<int>& fds, int timeout_ms);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace nt
