#pragma once
#include <functional>

namespace nt {

class RunningStation;

// What a window's controls set going on the running station, the same in
// every window. An empty hook does nothing.
struct WindowHooks {
    std::function<void()> start_link;          // "Connect" (bkoneksi)
    std::function<void()> render_payload;      // hidden "Print" buttons: the driver on the current payload
    std::function<void()> before_exit;         // tray "Close": "EXIT" when connected
    std::function<void()> sample_request;      // hidden "Print" (sdfsdf)
    std::function<void(bool)> sound_switched;  // "Suara Notifikasi"
};

// Every hook set to the running station's action.
void connect_window_hooks(WindowHooks& hooks, RunningStation& running);

}  // namespace nt
