#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "tunnel/link/socket_channel.h"
#include "tunnel/link/ws_url.h"

namespace nt {

// TLS for wss:// links under one server's trust settings. The TLS library
// is behind this interface so that a ws:// station never loads it (on
// Linux it lives in a module beside the program).
class TlsConnector {
public:
    virtual ~TlsConnector() = default;

    // Takes over the connected socket fd and completes the TLS handshake
    // with endpoint. A certificate that does not verify is a
    // ServerTrustError; other failures are std::runtime_error.
    virtual std::unique_ptr<SocketChannel> connect(NativeSocket fd, const WsEndpoint& endpoint,
                                                  SocketChannel::Clock::time_point deadline,
                                                  const std::atomic<bool>& cancel) = 0;
};

// Makes the connector that trusts the certificate authorities in ca_file
// (PEM), or the system's when ca_file is empty. Throws
// std::invalid_argument naming the ca-file setting when the file gives no
// certificate, LinkSetupError when TLS cannot be had.
using TlsConnectorMaker = std::function<std::unique_ptr<TlsConnector>(const std::string& ca_file)>;

}  // namespace nt
