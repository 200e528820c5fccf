#pragma once
#include <memory>

#include "tunnel/link/loop/poll_event_loop.h"

namespace nt {

// While it lives, the system's requests to stop end the loop with status 0:
// SIGTERM and SIGINT on POSIX; Ctrl-C, Ctrl-Break and closing the console on
// Windows. One at a time per program. Closing the console, log-off and
// shutdown end a Windows process once the handler returns: there the
// handler waits until this is destroyed, so make it before the station and
// destroy it once the station has ended.
class StopRequests {
public:
    explicit StopRequests(PollEventLoop& loop);  // throws std::runtime_error when it cannot watch
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace nt
