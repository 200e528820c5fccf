#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "tunnel/link/tls_connector.h"
#include "tunnel/link/transport.h"
#include "tunnel/link/ws_url.h"

namespace nt {

inline constexpr std::chrono::milliseconds kConnectTimeout = std::chrono::seconds(10);

// Opens WebSocket connections to one endpoint: plain TCP for ws://, TLS
// with a verified certificate for wss://.
class WsClient : public Transport {
public:
    // timeout bounds the TCP connect, the TLS handshake and the WebSocket
    // handshake together, so an attempt against a silent host ends on its
    // own. wss:// only: ca_file names the certificate authorities to trust
    // instead of the system's, and make_tls gives TLS; the connector is made
    // here, so a ca-file that gives no certificate throws
    // std::invalid_argument now. When make_tls cannot give TLS
    // (LinkSetupError), every connection attempt tries again and fails with
    // its reason; a wss:// endpoint without make_tls is std::invalid_argument.
    explicit WsClient(WsEndpoint endpoint, std::chrono::milliseconds timeout = kConnectTimeout,
                      const std::string& ca_file = {}, TlsConnectorMaker make_tls = {});
    ~WsClient() override;

    std::unique_ptr<Connection> connect(const std::atomic<bool>& cancel) override;

    const WsEndpoint& endpoint() const { return endpoint_; }

private:
    TlsConnector& tls_connector();

    WsEndpoint endpoint_;
    std::chrono::milliseconds timeout_;
    const std::string ca_file_;
    const TlsConnectorMaker make_tls_;
    std::mutex tls_mutex_;               // links of two generations may connect at once
    std::unique_ptr<TlsConnector> tls_;  // wss:// only; made once, then kept
};

}  // namespace nt
