#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tunnel/link/transport/ws_url.h"

namespace nt {

// The byte stream one WebSocket connection runs on: the TCP socket itself,
// or TLS over that socket. While the opening handshake runs, every wait
// ends at a deadline or on cancel; after open() the stream serves the
// connection's receive thread and its senders.
class SocketChannel {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~SocketChannel() = default;  // closes the socket

    // Opening handshake, on the connecting thread.
    virtual void send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) = 0;
    // Appends what has arrived (at least one byte); false when the peer closed.
    virtual bool receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) = 0;

    // The handshake is done; the calls below take over.
    virtual void open() = 0;
    // Waits for bytes; 0 when the peer closed, reading failed or shutdown()
    // was called. The receive thread only.
    virtual size_t receive(char* data, size_t size) = 0;
    // Writes all of data or throws with the reason; a peer that stops
    // reading fails it after kSendTimeout. Callers serialise their sends.
    virtual void send(std::string_view data) = 0;
    // Wakes a waiting receive(); the socket itself stays open until the
    // channel is destroyed, so no other file can take its number. Any thread.
    virtual void shutdown() = 0;
};

// A server that stops reading must not hold a sender forever.
inline constexpr std::chrono::seconds kSendTimeout{10};

// A connected socket of the system: a descriptor on POSIX, a SOCKET (as
// wide as a pointer) on Windows.
using NativeSocket = std::intptr_t;

// "tunnel server HOST:PORT: why".
std::runtime_error link_failure(const WsEndpoint& ep, const std::string& why);

// Waits until fd is ready for events, in short slices so a cancel (the
// watchdog, program end) is seen while a silent peer keeps the attempt open.
void wait_ready(NativeSocket fd, short events, SocketChannel::Clock::time_point deadline, const std::atomic<bool>& cancel,
                const WsEndpoint& ep);

// A connected non-blocking TCP socket to the endpoint (every address the
// host name gives is tried in turn); throws with the last failure.
NativeSocket open_tcp(const WsEndpoint& ep, SocketChannel::Clock::time_point deadline, const std::atomic<bool>& cancel);

// Plain TCP: blocking reads and writes once open.
class TcpChannel : public SocketChannel {
public:
    TcpChannel(NativeSocket fd, WsEndpoint endpoint);  // takes over fd
    ~TcpChannel() override;
    TcpChannel(const TcpChannel&) = delete;
    TcpChannel& operator=(const TcpChannel&) = delete;

    void send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) override;
    bool receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) override;
    void open() override;
    size_t receive(char* data, size_t size) override;
    void send(std::string_view data) override;
    void shutdown() override;

private:
    const NativeSocket fd_;
    const WsEndpoint endpoint_;
    // What wakes a waiting receive() where shutdown() alone does not (Windows).
    struct Waker;
    std::unique_ptr<Waker> waker_;
};

}  // namespace nt
