#include "tunnel/shell/stop_requests.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace nt {
namespace {

int g_signal_write = -1;  // the one thing a signal handler may touch

void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signal_write, &byte, 1);
}

}  // namespace

// A socket pair: the handler writes a byte, the loop watches the other end.
struct StopRequests::State {
    int fds[2] = {-1, -1};
};

StopRequests::StopRequests(PollEventLoop& loop) : state_(std::make_unique<State>()) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, state_->fds) != 0)
        throw std::runtime_error("cannot watch for signals");
    g_signal_write = state_->fds[1];
    loop.watch(state_->fds[0], [&loop] { loop.quit(0); });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

StopRequests::~StopRequests() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::close(state_->fds[0]);
    ::close(state_->fds[1]);
}

}  // namespace nt
