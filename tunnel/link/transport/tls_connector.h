#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "tunnel/link/transport/socket_channel.h"
#include "tunnel/link/transport/ws_url.h"

namespace nt {

// TLS for wss:// links under one server's trust settings, one per
// platform's TLS library (gnutls_, schannel_).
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

// The platform's connector (GnuTLS on Linux, Schannel on Windows), trusting
// the certificate authorities in ca_file (PEM) only, or the system's when
// ca_file is empty. Throws std::invalid_argument naming the ca-file setting
// when the file gives no certificate.
std::unique_ptr<TlsConnector> make_tls_connector(const std::string& ca_file);

}  // namespace nt
