#include "tunnel/shell/qt/raise_requests.h"

#include <signal.h>

namespace nt {

// Ignored once this goes, not the default: a late request must not end a
// program that is ending.
RaiseRequests::RaiseRequests() : signals_({SIGUSR1}, SIG_IGN), notifier_(signals_.fd(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] {
        signals_.drain();
        if (action_) action_();
    });
}

bool ask_to_raise_window(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0; }

}  // namespace nt
