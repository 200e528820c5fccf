#pragma once
#include <chrono>

#include "tunnel/link/transport.h"
#include "tunnel/link/ws_url.h"

namespace nt {

// Opens plain-TCP WebSocket connections to one endpoint.
class WsClient : public Transport {
public:
    // timeout bounds the TCP connect and the handshake together, so an
    // attempt against a silent host ends on its own.
    explicit WsClient(WsEndpoint endpoint, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    std::unique_ptr<Connection> connect(const std::atomic<bool>& cancel) override;

    const WsEndpoint& endpoint() const { return endpoint_; }

private:
    WsEndpoint endpoint_;
    std::chrono::milliseconds timeout_;
};

}  // namespace nt
