#pragma once
#include <QObject>
#include <QSocketNotifier>
#include <functional>

#include "tunnel/shell/signal_socket.h"

namespace nt {

// A second start of the tray program asks the running one to bring its
// window to the front (SIGUSR1, sent only to a holder of the station's lock
// that says it is a tray program). Made before the station takes its lock,
// so the signal never finds the default action that would end the program.
// One at a time per program.
class RaiseRequests : public QObject {
public:
    RaiseRequests();  // throws std::runtime_error when it cannot watch
    // What a request does once the window is there.
    void on_request(std::function<void()> action) { action_ = std::move(action); }

private:
    SignalSocket signals_;
    QSocketNotifier notifier_;  // after the socket it watches, so gone before it
    std::function<void()> action_;
};

// Asks the tray program `pid` to bring its window up; false when it is gone.
bool ask_to_raise_window(long pid);

}  // namespace nt
