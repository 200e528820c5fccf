#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nt {

// One open connection to the tunnel server.
class Connection {
public:
    using TextHandler = std::function<void(std::string text)>;  // on the receive thread, in arrival order
    using CloseHandler = std::function<void()>;                 // once, on the thread that closes

    virtual ~Connection() = default;  // closes and waits for the receive thread

    // Registers the handlers and starts the receive thread.
    virtual void start(TextHandler on_text, CloseHandler on_close) = 0;

    // Sends one complete text message; throws when it cannot. Any thread;
    // writes are serialised.
    virtual void send_text(std::string_view text) = 0;

    // Stops receiving and closes at once, without a close frame; runs the
    // close handler (once over all calls) on the calling thread.
    virtual void close() = 0;

    // True until the receive thread has ended.
    virtual bool receiving() const = 0;
};

// An attempt that fails for a reason the user has to fix (a setting, a
// file of the installation). Retried like any failed attempt; unlike them,
// its message is for the user.
class LinkSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server was reached but could not prove it is the configured one: its
// certificate does not verify.
class ServerTrustError : public LinkSetupError {
public:
    using LinkSetupError::LinkSetupError;
};

// Opens connections to one server. Any thread.
class Transport {
public:
    virtual ~Transport() = default;

    // Connects and completes the opening handshake; throws when the server
    // cannot be reached or refuses (a LinkSetupError, such as
    // ServerTrustError, when the user has something to fix). Gives up early once cancel is set.
    virtual std::unique_ptr<Connection> connect(const std::atomic<bool>& cancel) = 0;
};

}  // namespace nt
