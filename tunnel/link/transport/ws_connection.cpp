#include "tunnel/link/transport/ws_connection.h"

#include <stdexcept>

namespace nt {

WsSocketConnection::WsSocketConnection(std::unique_ptr<SocketChannel> channel, std::string already_read)
    : channel_(std::move(channel)), buffer_(std::move(already_read)) {}

WsSocketConnection::~WsSocketConnection() {
    close();
    if (receiver_.joinable()) {
        if (receiver_.get_id() == std::this_thread::get_id()) receiver_.detach();
        else receiver_.join();
    }
}

void WsSocketConnection::start(TextHandler on_text, CloseHandler on_close) {
    on_text_ = std::move(on_text);
    on_close_ = std::move(on_close);
    receiving_ = true;
    receiver_ = std::thread([this] { receive_loop(); });
}

void WsSocketConnection::send_text(std::string_view text) { send_frame(WsOpcode::Text, text); }

void WsSocketConnection::close() {
    if (closed_.exchange(true)) return;
    // Wakes the receive thread; the channel lives on until the receive
    // thread is gone.
    channel_->shutdown();
    if (on_close_) on_close_();
}

void WsSocketConnection::send_frame(WsOpcode opcode, std::string_view payload) {
    const std::string frame = encode_client_frame(opcode, payload, make_ws_mask());
    std::lock_guard lock(write_mutex_);
    if (closed_) throw std::runtime_error("connection to the tunnel server is closed");
    channel_->send(frame);
}

bool WsSocketConnection::need(size_t n) {
    if (pos_ > 0 && pos_ >= buffer_.size() / 2) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    char chunk[65536];
    while (buffer_.size() - pos_ < n) {
        const size_t got = channel_->receive(chunk, sizeof chunk);
        if (got == 0) return false;
        buffer_.append(chunk, got);
    }
    return true;
}

void WsSocketConnection::fail(uint16_t status) {
    const char payload[2] = {static_cast<char>(status >> 8), static_cast<char>(status & 0xFF)};
    try {
        send_frame(WsOpcode::Close, std::string_view(payload, 2));
    } catch (const std::exception&) {
        // closing anyway
    }
}

void WsSocketConnection::receive_loop() {
    std::string message;
    bool in_message = false;
    bool message_is_text = false;
    while (!closed_) {
        if (!need(2)) break;
        const auto b0 = static_cast<uint8_t>(buffer_[pos_]);
        const auto b1 = static_cast<uint8_t>(buffer_[pos_ + 1]);
        const bool fin = b0 & 0x80;
        const uint8_t opcode = b0 & 0x0F;
        const bool masked = b1 & 0x80;
        uint64_t length = b1 & 0x7F;
        size_t header = 2;
        if (length == 126) {
            if (!need(4)) break;
            length = (uint64_t{static_cast<uint8_t>(buffer_[pos_ + 2])} << 8) | static_cast<uint8_t>(buffer_[pos_ + 3]);
            header = 4;
        } else if (length == 127) {
            if (!need(10)) break;
            length = 0;
            for (size_t i = 2; i < 10; ++i) length = (length << 8) | static_cast<uint8_t>(buffer_[pos_ + i]);
            header = 10;
        }
        const bool control = opcode >= 8;
        if ((b0 & 0x70) != 0 || (control && (!fin || length > 125)) || (opcode > 2 && opcode < 8) || opcode > 10) {
            fail(1002);
            break;
        }
        if (length > kMaxWsMessageSize || (!control && message.size() + length > kMaxWsMessageSize)) {
            fail(1009);
            break;
        }
        const size_t mask_size = masked ? 4 : 0;
        if (!need(header + mask_size + length)) break;
        std::string payload = buffer_.substr(pos_ + header + mask_size, length);
        if (masked)
            for (size_t i = 0; i < payload.size(); ++i)
                payload[i] = static_cast<char>(payload[i] ^ buffer_[pos_ + header + (i % 4)]);
        pos_ += header + mask_size + length;

        const auto op = static_cast<WsOpcode>(opcode);
        if (op == WsOpcode::Ping) {
            try {
                send_frame(WsOpcode::Pong, payload);
            } catch (const std::exception&) {
                break;
            }
            continue;
        }
        if (op == WsOpcode::Pong) continue;
        if (op == WsOpcode::Close) {
            fail(payload.size() >= 2 ? static_cast<uint16_t>((static_cast<uint8_t>(payload[0]) << 8) |
                                                             static_cast<uint8_t>(payload[1]))
                                     : 1000);
            break;
        }
        if (op == WsOpcode::Continuation) {
            if (!in_message) {
                fail(1002);
                break;
            }
            message += payload;
        } else {
            if (in_message) {
                fail(1002);
                break;
            }
            message = std::move(payload);
            message_is_text = op == WsOpcode::Text;
        }
        in_message = !fin;
        if (fin) {
            if (message_is_text && on_text_) on_text_(std::move(message));
            message.clear();
        }
    }
    close();
    receiving_ = false;
}

}  // namespace nt
