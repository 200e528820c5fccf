#include "tunnel/link/transport/ws_client.h"

#include <stdexcept>
#include <utility>

#include "tunnel/link/transport/socket_channel.h"
#include "tunnel/link/transport/ws_connection.h"
#include "tunnel/link/transport/ws_handshake.h"

namespace nt {
namespace {

using Clock = SocketChannel::Clock;

// Upper bound of the answer head; a real one is a few hundred bytes.
constexpr size_t kMaxAnswerHead = 16 * 1024;

// Reads until at least want bytes are in buffer; false when the peer closed.
bool read_more(SocketChannel& channel, std::string& buffer, size_t want, Clock::time_point deadline,
               const std::atomic<bool>& cancel) {
    while (buffer.size() < want)
        if (!channel.receive_some(buffer, deadline, cancel)) return false;
    return true;
}

}  // namespace

WsClient::WsClient(WsEndpoint endpoint, std::chrono::milliseconds timeout, const std::string& ca_file)
    : endpoint_(std::move(endpoint)), timeout_(timeout) {
    if (endpoint_.tls) tls_ = make_tls_connector(ca_file);
}

WsClient::~WsClient() = default;

std::unique_ptr<Connection> WsClient::connect(const std::atomic<bool>& cancel) {
    const auto deadline = Clock::now() + timeout_;
    std::unique_ptr<SocketChannel> channel;
    if (endpoint_.tls) {
        channel = tls_->connect(open_tcp(endpoint_, deadline, cancel), endpoint_, deadline, cancel);
    } else {
        channel = std::make_unique<TcpChannel>(open_tcp(endpoint_, deadline, cancel), endpoint_);
    }
    const std::string key = make_ws_key();
    channel->send_all(build_handshake_request(endpoint_, key), deadline, cancel);

    std::string buffer;
    size_t head_end = std::string::npos;
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxAnswerHead) throw link_failure(endpoint_, "handshake answer too long");
        if (!read_more(*channel, buffer, buffer.size() + 1, deadline, cancel))
            throw link_failure(endpoint_, "connection closed during the handshake");
    }
    const HandshakeVerdict verdict = judge_handshake_answer(std::string_view(buffer).substr(0, head_end), key);
    std::string rest = buffer.substr(head_end + 4);
    if (!verdict.accepted) {
        // Drop the refusal's body so the server sees it taken before we hang up.
        if (verdict.content_length && *verdict.content_length <= kMaxWsMessageSize) {
            try {
                read_more(*channel, rest, *verdict.content_length, deadline, cancel);
            } catch (const std::runtime_error&) {
                // the refusal stands either way
            }
        }
        throw link_failure(endpoint_, "handshake refused: " + verdict.reason);
    }
    channel->open();
    return std::make_unique<WsSocketConnection>(std::move(channel), std::move(rest));
}

}  // namespace nt
