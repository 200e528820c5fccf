#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tunnel/link/transport/socket_channel.h"
#include "tunnel/link/transport/transport.h"
#include "tunnel/link/transport/ws_frame.h"

namespace nt {

// A WebSocket connection over a channel (plain TCP or TLS) whose opening
// handshake is done. One receive thread. Text messages are
// handed on as received, valid UTF-8 or not; binary messages and pongs are
// dropped; pings are answered; a close frame is answered and closes.
class WsSocketConnection : public Connection {
public:
    // Takes over the open channel; already_read holds bytes read past the handshake.
    WsSocketConnection(std::unique_ptr<SocketChannel> channel, std::string already_read);
    ~WsSocketConnection() override;

    void start(TextHandler on_text, CloseHandler on_close) override;
    void send_text(std::string_view text) override;
    void close() override;
    bool receiving() const override { return receiving_; }

private:
    void receive_loop();
    bool need(size_t n);  // false when the peer closed or reading failed
    void send_frame(WsOpcode opcode, std::string_view payload);
    void fail(uint16_t status);  // close frame with status, then close

    const std::unique_ptr<SocketChannel> channel_;
    std::string buffer_;
    size_t pos_ = 0;
    std::mutex write_mutex_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> receiving_{false};
    TextHandler on_text_;
    CloseHandler on_close_;
    std::thread receiver_;
};

}  // namespace nt
