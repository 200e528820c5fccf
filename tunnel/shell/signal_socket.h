#pragma once
#include <csignal>
#include <initializer_list>
#include <vector>

namespace nt {

// POSIX: signals turned into bytes on a socket an event loop watches (the
// one thing a signal handler may safely do). One per signal at a time.
class SignalSocket {
public:
    // Catches `caught` from now on; when it goes they take `afterwards`
    // (SIG_DFL, SIG_IGN). Throws std::runtime_error when it cannot.
    SignalSocket(std::initializer_list<int> caught, void (*afterwards)(int));
    ~SignalSocket();
    SignalSocket(const SignalSocket&) = delete;
    SignalSocket& operator=(const SignalSocket&) = delete;

    int fd() const { return fds_[0]; }  // readable once a signal came
    void drain();                        // reads what came, without waiting

private:
    int fds_[2] = {-1, -1};
    std::vector<int> caught_;
    void (*afterwards_)(int);
};

}  // namespace nt
