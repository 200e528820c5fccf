/*
 * Puts a thread to sleep on a Win32 event object until wake() sets it or the timeout passes.
 */
#include "tunnel/link/loop/loop_waker.h"

#include <windows.h>

#include <stdexcept>

namespace nt {

// An auto-reset event: set by wake(), cleared by the wait it ends.
struct LoopWaker::Handles {
    HANDLE event = nullptr;
};

LoopWaker::LoopWaker() : handles_(std::make_unique<Handles>()) {
    handles_->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!handles_->event) throw std::runtime_error("cannot create the event loop's wake-up event");
}

LoopWaker::~LoopWaker() { CloseHandle(handles_->event); }

// The event stays set until a wait consumes it, so a wake-up given before wait() is not lost;
// several in a row count as one.
void LoopWaker::wake() { SetEvent(handles_->event); }

std::vector<size_t> LoopWaker::wait(const std::vector<int>& fds, int timeout_ms) {
    if (!fds.empty()) throw std::logic_error("this event loop watches no descriptors on Windows");
    WaitForSingleObject(handles_->event, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
    return {};
}

}  // namespace nt
