#pragma once
#include <windows.h>

#include <chrono>
#include <map>
#include <memory>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/link/loop/main_thread_queue.h"

namespace nt {

// The event loop of the thread's Win32 message queue. Create it on the main
// thread before the windows. Tasks from other threads wait in a
// MainThreadQueue and a message posted to a message-only window of the loop
// runs them; timers are SetTimer timers of that window. Every message loop
// of the thread dispatches them, so they keep running inside modal loops
// (message boxes, dialogs), and a timer fires nested inside its own
// callback when that callback runs such a loop.
class Win32EventLoop : public EventLoop {
public:
    Win32EventLoop();  // throws std::runtime_error when the window cannot be made
    ~Win32EventLoop() override;
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;

    void post(Task task) override;
    bool post_and_wait(Task task) override;
    std::unique_ptr<RepeatingTimer> make_timer(std::chrono::milliseconds interval, Task on_fire) override;
    std::chrono::milliseconds now() const override;
    // Main thread.
    void shutdown() override;

    // Main thread: dispatches messages until quit(); returns its status.
    // pre_translate may take a message first (a dialog's keyboard
    // navigation) by returning true.
    int run(bool (*pre_translate)(MSG&, void*) = nullptr, void* context = nullptr);
    // Main thread: run() returns once the current message is handled.
    void quit(int status = 0);

private:
    class Timer;
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void fire(UINT_PTR id);

    const std::chrono::steady_clock::time_point started_;
    HWND window_ = nullptr;
    MainThreadQueue queue_;
    std::map<UINT_PTR, Timer*> timers_;
    UINT_PTR next_timer_id_ = 1;
};

}  // namespace nt
