#pragma once
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <string>

#include "tunnel/link/transport/socket_channel.h"
#include "tunnel/link/transport/ws_url.h"

namespace nt {

// The certificate authorities one server's links trust: the certificates of
// a ca-file (PEM) and nothing else, or the system's when there is no file.
class TrustAnchors {
public:
    // Throws std::invalid_argument naming the ca-file setting when the file
    // cannot be read or holds no certificate.
    explicit TrustAnchors(const std::string& ca_file);
    ~TrustAnchors();
    TrustAnchors(const TrustAnchors&) = delete;
    TrustAnchors& operator=(const TrustAnchors&) = delete;

    const std::string& ca_file() const { return ca_file_; }
    // The ca-file's certificates; null when the system's authorities are trusted.
    HCERTSTORE store() const { return store_; }
    // True when cert is one of the ca-file's certificates, byte for byte.
    bool holds(PCCERT_CONTEXT cert) const;

private:
    std::string ca_file_;
    HCERTSTORE store_ = nullptr;
};

// Checks the certificate the server presented: its chain must end in a
// trusted authority (with a ca-file: in one of its certificates), every
// certificate up to that authority must be valid now and fit for its place,
// and the server certificate must be made out to the host (a name: one of
// its DNS names; an address: one of its IP address entries). Throws
// ServerTrustError saying which server and why. The chain may be completed
// from the network on the system's trust, within the deadline.
void verify_server_certificate(PCCERT_CONTEXT certificate, const WsEndpoint& endpoint, const TrustAnchors& anchors,
                               SocketChannel::Clock::time_point deadline);

}  // namespace nt
