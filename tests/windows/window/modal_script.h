#pragma once
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace nt::test {

// Steps for modal dialogs, message boxes and menus, which run their own
// message loops: each step waits for its window to be shown and enabled
// and then acts on it, from a timer that every message loop of the thread
// dispatches. One step at a time: an action that waits (a nested loop of
// its own) holds the next step back.
class ModalScript {
public:
    using Action = std::function<void(HWND window)>;
    using Finder = std::function<HWND()>;
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // A dialog or message box by its title (message boxes carry the main window's).
    ModalScript& then(const wchar_t* title, Action action);
    ModalScript& then(std::string name, Finder find, Action action);
    bool done() const { return next_ == steps_.size(); }
    // The step still waiting, for a failure message.
    std::string waiting_for() const;

private:
    struct Step {
        std::string name;
        Finder find;
        Action action;
    };
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void tick();

    HWND timer_window_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool acting_ = false;
};

inline std::wstring text_of(HWND hwnd) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(hwnd, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}
// A message box's text, and its owner.
std::wstring message_text(HWND box);
inline HWND owner_of(HWND hwnd) { return GetWindow(hwnd, GW_OWNER); }
// Presses a button as a click would, after the current step has returned.
inline void press_later(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
inline void close_message_box(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

// Runs what is waiting in this thread's queue until `done` holds or `limit`
// passes; false on the limit.
inline bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
    return true;
}

}  // namespace nt::test
