#include "tunnel/shell/stop_requests.h"

#include "tunnel/shell/signal_socket.h"

namespace nt {

struct StopRequests::State {
    SignalSocket signals{{SIGTERM, SIGINT}, SIG_DFL};
};

StopRequests::StopRequests(PollEventLoop& loop) : state_(std::make_unique<State>()) {
    loop.watch(state_->signals.fd(), [&loop] { loop.quit(0); });
}

StopRequests::~StopRequests() = default;

}  // namespace nt
