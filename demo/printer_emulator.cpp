/*
 * Accepts loopback connections on a background thread, one at a time, and keeps the bytes of each
 * as a job. The thread loops in serve(), which hands a connection to receive(); that adds the
 * finished job under the mutex and wakes wait_for_jobs(). A pipe polled beside the sockets lets
 * the destructor end either loop.
 */
#include "demo/printer_emulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace nt::test {

ReceiptPrinterEmulator::ReceiptPrinterEmulator() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address stays 0, so the system picks a free one and getsockname() reads it
    // back.
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(wake_, O_CLOEXEC) != 0) {
        throw std::runtime_error("the printer emulator cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listener and the pipe at once.
    server_ = std::thread([this] { serve(); });
}

// The byte is never read, so the pipe stays readable: receive() leaves its loop on it, then
// serve() does too. The descriptors are closed after the join, when nothing polls them.
ReceiptPrinterEmulator::~ReceiptPrinterEmulator() {
    (void)!write(wake_[1], "x", 1);
    server_.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

void ReceiptPrinterEmulator::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) receive(connection);
    }
}

void ReceiptPrinterEmulator::receive(int connection) {
    std::string job;
    for (;;) {
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) break;
        char buffer[4096];
        ssize_t n = read(connection, buffer, sizeof buffer);
        // End of stream and a read error both finish the job with what has arrived, even if that
        // is nothing.
        if (n <= 0) break;
        job.append(buffer, static_cast<size_t>(n));
    }
    close(connection);  // the sender waits for this before it reports the job done
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    received_.notify_all();
}

std::vector<std::string> ReceiptPrinterEmulator::wait_for_jobs(size_t count, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    received_.wait_for(lock, limit, [&] { return jobs_.size() >= count; });
    // A copy made under the lock; after a timeout it may hold fewer than `count` jobs.
    return jobs_;
}

}  // namespace nt::test
