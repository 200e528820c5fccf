#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "tunnel/link/transport.h"
#include "tunnel/link/ws_frame.h"

namespace nt {

// A WebSocket connection over a connected TCP socket whose opening
// handshake is done. Blocking socket, one receive thread. Text messages are
// handed on as received, valid UTF-8 or not; binary messages and pongs are
// dropped; pings are answered; a close frame is answered and closes.
class WsSocketConnection : public Connection {
public:
    // Takes over fd; already_read holds bytes read past the handshake.
    WsSocketConnection(int fd, std::string already_read);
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

    const int fd_;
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
