#include "tunnel/shell/signal_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace nt {
namespace {

// What a signal handler may touch: the socket end of each signal caught.
volatile sig_atomic_t g_write_fd[NSIG];

void on_signal(int signal) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_write_fd[signal], &byte, 1);
}

}  // namespace

SignalSocket::SignalSocket(std::initializer_list<int> caught, void (*afterwards)(int))
    : caught_(caught), afterwards_(afterwards) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0)
        throw std::runtime_error("cannot watch for signals");
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : caught_) {
        g_write_fd[number] = fds_[1];
        ::sigaction(number, &action, nullptr);
    }
}

SignalSocket::~SignalSocket() {
    for (int number : caught_) ::signal(number, afterwards_);
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void SignalSocket::drain() {
    char bytes[16];
    while (::read(fds_[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace nt
