/*
 * Runs the main thread's tasks and timers from messages to a message-only window. A post into the
 * empty queue posts kRunPosted, which window_proc answers by running the queue; WM_TIMER goes to
 * fire(), which finds the timer in timers_ by its id. window_proc is static, so it reaches its
 * loop through the window's user data. Timers enter themselves in the loop's map and keep a
 * reference to the loop, so they must be destroyed before it.
 */
#include "tunnel/link/loop/win32/win32_event_loop.h"

#include <algorithm>
#include <stdexcept>

namespace nt {
namespace {

constexpr UINT kRunPosted = WM_APP + 1;
constexpr wchar_t kClassName[] = L"NorvaneTunnelEventLoop";

}  // namespace

class Win32EventLoop::Timer : public RepeatingTimer {
public:
    Timer(Win32EventLoop& loop, UINT_PTR id, std::chrono::milliseconds interval, Task on_fire)
        : loop_(loop), id_(id), interval_(interval), on_fire_(std::make_shared<Task>(std::move(on_fire))) {
        // The map holds a plain pointer, so the destructor has to take it out again, or fire()
        // would reach a destroyed timer.
        loop_.timers_[id_] = this;
    }
    ~Timer() override {
        stop();
        loop_.timers_.erase(id_);
    }
    void start() override {
        if (active_) return;
        // USER_TIMER_MINIMUM is 10 ms, so an interval of 3 becomes 10 here; the clamp also keeps a
        // negative count from turning into a huge UINT.
        const auto ms = static_cast<UINT>(std::max<std::chrono::milliseconds::rep>(USER_TIMER_MINIMUM, interval_.count()));
        if (!SetTimer(loop_.window_, id_, ms, nullptr)) throw std::runtime_error("the system refused a timer");
        active_ = true;
    }
    void stop() override {
        if (!active_) return;
        KillTimer(loop_.window_, id_);
        active_ = false;
    }
    bool active() const override { return active_; }

    // The callback is shared so that a nested firing that destroys the timer
    // leaves the running one intact.
    std::shared_ptr<Task> callback() const { return on_fire_; }

private:
    Win32EventLoop& loop_;
    const UINT_PTR id_;
    const std::chrono::milliseconds interval_;
    std::shared_ptr<Task> on_fire_;
    bool active_ = false;
};

Win32EventLoop::Win32EventLoop()
    : started_(std::chrono::steady_clock::now()), queue_([this] {
          // The queue calls this under its lock when it turns non-empty;
          // one message then runs everything that waits.
          PostMessageW(window_, kRunPosted, 0, 0);
      }) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = kClassName;
    // A second loop in the process finds the class registered already.
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the event loop's window class");
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!window_) throw std::runtime_error("cannot create the event loop's window");
    // Messages sent during CreateWindowExW arrive before this is set; window_proc then sees no
    // loop and leaves them to DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32EventLoop::~Win32EventLoop() {
    shutdown();
    // Cleared before the window goes, so that the messages DestroyWindow sends no longer reach
    // this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

LRESULT CALLBACK Win32EventLoop::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* loop = reinterpret_cast<Win32EventLoop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (loop) {
        if (message == kRunPosted) {
            loop->queue_.run_all();
            return 0;
        }
        if (message == WM_TIMER) {
            loop->fire(wparam);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32EventLoop::fire(UINT_PTR id) {
    auto found = timers_.find(id);
    // KillTimer leaves a WM_TIMER that is already in the message queue, so one can still arrive
    // for a stopped or destroyed timer. Ids count up and are not handed out again, so a late
    // message does not hit a newer timer.
    if (found == timers_.end() || !found->second->active()) return;
    std::shared_ptr<Task> callback = found->second->callback();
    (*callback)();
}

void Win32EventLoop::post(Task task) { queue_.post(std::move(task)); }

bool Win32EventLoop::post_and_wait(Task task) { return queue_.post_and_wait(std::move(task)); }

std::unique_ptr<RepeatingTimer> Win32EventLoop::make_timer(std::chrono::milliseconds interval, Task on_fire) {
    return std::make_unique<Timer>(*this, next_timer_id_++, interval, std::move(on_fire));
}

std::chrono::milliseconds Win32EventLoop::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
}

void Win32EventLoop::shutdown() { queue_.shutdown(); }

int Win32EventLoop::run(bool (*pre_translate)(MSG&, void*), void* context) {
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT, whose wParam carries the status given to
        // PostQuitMessage, and -1 on an error.
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got < 0) throw std::runtime_error("the message loop failed");
        if (pre_translate && pre_translate(msg, context)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Win32EventLoop::quit(int status) { PostQuitMessage(status); }

}  // namespace nt
