#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "tunnel/link/transport/tls_connector.h"
#include "tunnel/link/transport/transport.h"
#include "tunnel/link/transport/ws_url.h"

namespace nt {

inline constexpr std::chrono::milliseconds kConnectTimeout = std::chrono::seconds(10);

// Opens WebSocket connections to one endpoint: plain TCP for ws://, TLS
// with a verified certificate for wss://.
class WsClient : public Transport {
public:
    // timeout bounds the TCP connect, the TLS handshake and the WebSocket
    // handshake together, so an attempt against a silent host ends on its
    // own. wss:// only: ca_file names the certificate authorities to trust
    // instead of the system's; TLS is set up here, so a ca-file that gives
    // no certificate throws std::invalid_argument now.
    explicit WsClient(WsEndpoint endpoint, std::chrono::milliseconds timeout = kConnectTimeout,
                      const std::string& ca_file = {});
    ~WsClient() override;

    std::unique_ptr<Connection> connect(const std::atomic<bool>& cancel) override;

    const WsEndpoint& endpoint() const { return endpoint_; }

private:
    WsEndpoint endpoint_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<TlsConnector> tls_;  // wss:// only; shared by the links of every generation
};

}  // namespace nt
