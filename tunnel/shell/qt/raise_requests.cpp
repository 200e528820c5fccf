#include "tunnel/shell/qt/raise_requests.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <stdexcept>

namespace nt {
namespace {

int g_raise_write = -1;  // the one thing the signal handler may touch

void on_raise_signal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_raise_write, &byte, 1);
}

}  // namespace

RaiseRequests::RaiseRequests() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0)
        throw std::runtime_error("cannot watch for a second start");
    g_raise_write = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(fds_[0], bytes, sizeof bytes) > 0) {
        }
        if (action_) action_();
    });
    struct sigaction action = {};
    action.sa_handler = on_raise_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}

RaiseRequests::~RaiseRequests() {
    // Ignored, not the default: a late request must not end a program that is ending.
    ::signal(SIGUSR1, SIG_IGN);
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
    g_raise_write = -1;
}

bool ask_to_raise_window(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0; }

}  // namespace nt
