/*
 * Carries the plain TCP side of a link on Winsock. open_tcp resolves the host and returns a
 * connected non-blocking socket, which a TcpChannel then owns. During the opening handshake
 * send_all and receive_some go through wait_ready, which ends at the deadline or on cancel. open()
 * makes the socket blocking, and from then on receive, send and shutdown serve the link. receive
 * and shutdown meet in the Waker's stop event, which is never reset, so a channel once shut down
 * stays so.
 */
#include "tunnel/link/transport/socket_channel.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <utility>

namespace nt {
namespace {

// Winsock is started once per process, before the first socket, and
// stays up until the program ends.
class WinsockStartup {
public:
    WinsockStartup() {
        WSADATA data;
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    bool started() const { return started_; }

private:
    bool started_ = false;
};

void need_winsock(const WsEndpoint& ep) {
    // Initialised by the first call, even when threads race for it; a failed start is remembered,
    // and later calls throw as well.
    static const WinsockStartup winsock;
    if (!winsock.started()) throw link_failure(ep, "the system's network library (Winsock) does not start");
}

// Trailing full stops and line breaks are stripped so the text fits inside a longer message:
// "Refused.\r\n" becomes "Refused". A code without a system text gives "error 123".
std::string error_text(int code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in text, hence the cast
    // and the LocalFree below.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) out.pop_back();
    return out;
}

std::string last_error_text() { return error_text(WSAGetLastError()); }

SOCKET as_socket(NativeSocket fd) { return static_cast<SOCKET>(fd); }

class Socket {
public:
    explicit Socket(SOCKET s) : s_(s) {}
    ~Socket() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET get() const { return s_; }
    // Leaves INVALID_SOCKET behind, so the destructor does not close a socket that now belongs to
    // the caller.
    SOCKET release() { return std::exchange(s_, INVALID_SOCKET); }

private:
    SOCKET s_;
};

void set_blocking(SOCKET s, bool blocking) {
    u_long non_blocking = blocking ? 0 : 1;
    ioctlsocket(s, FIONBIO, &non_blocking);
}

}  // namespace

// Returning means only that select() reported something, which may be a failed connect; the
// caller's next socket call tells which.
void wait_ready(NativeSocket fd, short events, SocketChannel::Clock::time_point deadline,
                const std::atomic<bool>& cancel, const WsEndpoint& ep) {
    const SOCKET s = as_socket(fd);
    for (;;) {
        if (cancel) throw link_failure(ep, "attempt cancelled");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketChannel::Clock::now())
                              .count();
        if (left <= 0) throw link_failure(ep, "no answer in time");
        // select() rather than WSAPoll: a refused connect shows in the
        // exception set, which WSAPoll fails to report on some systems.
        fd_set readable, writable, failed;
        // select() overwrites the sets with its result, so they are filled anew in each round.
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        if (events & POLLIN) FD_SET(s, &readable);
        if (events & POLLOUT) {
            FD_SET(s, &writable);
            FD_SET(s, &failed);
        }
        const long slice = static_cast<long>(std::min<long long>(left, 100));
        // With 250 ms left the waits are 100, 100 and 50 ms; a slice is at most 100000
        // microseconds, so the seconds field can stay 0.
        timeval timeout{0, slice * 1000};
        const int n = select(0, &readable, &writable, &failed, &timeout);
        if (n == SOCKET_ERROR) throw link_failure(ep, last_error_text());
        if (n > 0) return;
    }
}

NativeSocket open_tcp(const WsEndpoint& ep, SocketChannel::Clock::time_point deadline,
                      const std::atomic<bool>& cancel) {
    need_winsock(ep);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(ep.host.c_str(), std::to_string(ep.port).c_str(), &hints, &found);
    if (rc != 0) throw link_failure(ep, error_text(rc));
    // Only the failure of the last address tried is reported; this text remains if none was tried.
    std::string last_error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        // Not inherited: a started drawer opener must not hold the link open.
        // Overlapped: the receive thread's read can be woken (TcpChannel::receive).
        Socket s(WSASocketW(a->ai_family, a->ai_socktype, a->ai_protocol, nullptr, 0,
                            WSA_FLAG_NO_HANDLE_INHERIT | WSA_FLAG_OVERLAPPED));
        if (s.get() == INVALID_SOCKET) {
            last_error = last_error_text();
            continue;
        }
        // A failure here moves on to the next address, and s closes its socket on the way. The
        // deadline is one for all addresses together, not one for each.
        try {
            set_blocking(s.get(), false);
            if (connect(s.get(), a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0) {
                if (WSAGetLastError() != WSAEWOULDBLOCK) throw link_failure(ep, last_error_text());
                wait_ready(static_cast<NativeSocket>(s.get()), POLLOUT, deadline, cancel, ep);
                // The wait also ends when the connect has failed, so SO_ERROR decides; 0 means
                // connected.
                int error = 0;
                int size = sizeof error;
                getsockopt(s.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
                if (error != 0) throw link_failure(ep, error_text(error));
            }
        } catch (const std::runtime_error& e) {
            last_error = e.what();
            // After a cancel the remaining addresses would fail the same way, so the loop stops.
            if (cancel) break;
            continue;
        }
        freeaddrinfo(found);
        return static_cast<NativeSocket>(s.release());
    }
    freeaddrinfo(found);
    throw std::runtime_error(last_error);
}

// A blocked recv() is not woken by shutdown() everywhere, so the receive
// thread reads with an overlapped WSARecv and waits for either its end or
// the stop event.
struct TcpChannel::Waker {
    // Both events are manual-reset: a wait does not consume stop, so receive() can test it again
    // after its wait and later calls still see it.
    HANDLE received = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Waker() {
        if (received) CloseHandle(received);
        if (stop) CloseHandle(stop);
    }
};

TcpChannel::TcpChannel(NativeSocket fd, WsEndpoint endpoint)
    : fd_(fd), endpoint_(std::move(endpoint)), waker_(std::make_unique<Waker>()) {
    // The destructor does not run when a constructor throws, so the socket taken over must be
    // closed here.
    if (!waker_->received || !waker_->stop) {
        closesocket(as_socket(fd_));
        throw link_failure(endpoint_, "the system gives no event for the connection: " + error_text(GetLastError()));
    }
}

TcpChannel::~TcpChannel() { closesocket(as_socket(fd_)); }

void TcpChannel::send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    while (!data.empty()) {
        wait_ready(fd_, POLLOUT, deadline, cancel, endpoint_);
        const int n = ::send(as_socket(fd_), data.data(), static_cast<int>(data.size()), 0);
        // Readiness is only a hint: the socket is still non-blocking and may refuse the write,
        // which leads back to the wait. A partial write drops what was sent from data and goes
        // round again.
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) continue;
        if (n <= 0) throw link_failure(endpoint_, "sending the handshake failed: " + last_error_text());
        data.remove_prefix(static_cast<size_t>(n));
    }
}

bool TcpChannel::receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    char chunk[4096];
    for (;;) {
        wait_ready(fd_, POLLIN, deadline, cancel, endpoint_);
        const int n = ::recv(as_socket(fd_), chunk, sizeof chunk, 0);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) continue;
        if (n < 0) throw link_failure(endpoint_, "reading the handshake failed: " + last_error_text());
        if (n == 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

// Call it once the opening handshake is done: receive() and send() do not handle WSAEWOULDBLOCK.
void TcpChannel::open() {
    const SOCKET s = as_socket(fd_);
    set_blocking(s, true);
    const BOOL one = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    // Winsock takes this timeout as a DWORD of milliseconds, not a timeval: 10 s becomes 10000.
    const DWORD send_timeout_ms = static_cast<DWORD>(kSendTimeout.count() * 1000);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&send_timeout_ms), sizeof send_timeout_ms);
}

size_t TcpChannel::receive(char* data, size_t size) {
    const SOCKET s = as_socket(fd_);
    // The length is capped at 1 GiB to fit a ULONG; a larger buffer is just filled less.
    WSABUF buffer{static_cast<ULONG>(std::min<size_t>(size, 1 << 30)), data};
    WSAOVERLAPPED reading{};
    reading.hEvent = waker_->received;
    DWORD got = 0;
    DWORD flags = 0;
    // 0 means the read finished at once and got is set; WSA_IO_PENDING means it is still running,
    // and other errors end the stream.
    if (WSARecv(s, &buffer, 1, &got, &flags, &reading, nullptr) != 0) {
        if (WSAGetLastError() != WSA_IO_PENDING) return 0;
        const HANDLE events[] = {waker_->received, waker_->stop};
        // If both events are set, the lower index wins and the read counts as finished; the check
        // of stop at the end covers that case.
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
            // The read is cancelled and waited for: it writes into data.
            CancelIoEx(reinterpret_cast<HANDLE>(s), &reading);
            // TRUE waits until the system has let go of the read; reading is a local too and must
            // not go out of scope before that.
            WSAGetOverlappedResult(s, &reading, &got, TRUE, &flags);
            return 0;
        }
        if (!WSAGetOverlappedResult(s, &reading, &got, FALSE, &flags)) return 0;
    }
    // Bytes that arrive together with a shutdown are dropped, so that 0 is returned after it in
    // this case too.
    return WaitForSingleObject(waker_->stop, 0) == WAIT_OBJECT_0 ? 0 : static_cast<size_t>(got);
}

void TcpChannel::send(std::string_view data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // One call takes an int length, hence the cap; the loop sends the rest. When kSendTimeout
        // runs out the call fails, and that ends the send with an exception.
        const int n = ::send(as_socket(fd_), data.data() + sent, static_cast<int>(std::min<size_t>(data.size() - sent, 1 << 30)), 0);
        if (n <= 0)
            throw std::runtime_error("sending to the tunnel server failed: " +
                                     (n < 0 ? last_error_text() : std::string("nothing written")));
        sent += static_cast<size_t>(n);
    }
}

void TcpChannel::shutdown() {
    // Set first, so a receive() woken by the socket's own shutdown already finds it.
    SetEvent(waker_->stop);
    ::shutdown(as_socket(fd_), SD_BOTH);
}

}  // namespace nt
