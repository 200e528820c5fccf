#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "tunnel/link/transport/socket_channel.h"
#include "tunnel/link/transport/tls_connector.h"

// GnuTLS's handle types, so that this header needs none of its headers.
struct gnutls_certificate_credentials_st;
struct gnutls_priority_st;
struct gnutls_session_int;

namespace nt {

// The trust and protocol settings of every TLS link to one server: TLS 1.2
// or newer, the peer's certificate always verified.
class TlsContext {
public:
    // Trusts only the certificate authorities in ca_file (PEM), or the
    // system's when ca_file is empty. Throws std::invalid_argument naming
    // the ca-file setting when the file gives no certificate.
    explicit TlsContext(const std::string& ca_file);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    gnutls_certificate_credentials_st* credentials() const { return credentials_; }
    gnutls_priority_st* priorities() const { return priorities_; }
    const std::string& ca_file() const { return ca_file_; }

private:
    std::string ca_file_;
    gnutls_certificate_credentials_st* credentials_ = nullptr;
    gnutls_priority_st* priorities_ = nullptr;
};

// TLS over a connected non-blocking TCP socket. The socket stays
// non-blocking once open; one lock serialises the receive thread's reads and
// the senders' writes on the TLS session.
class TlsChannel : public SocketChannel {
public:
    // Takes over fd. The host name is sent as SNI (not for an IP address)
    // and must be what the certificate is made out to.
    TlsChannel(int fd, const TlsContext& context, WsEndpoint endpoint);
    ~TlsChannel() override;
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // The TLS handshake. A certificate that does not verify is a
    // ServerTrustError; other failures are std::runtime_error.
    void handshake(Clock::time_point deadline, const std::atomic<bool>& cancel);

    void send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) override;
    bool receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) override;
    void open() override;
    size_t receive(char* data, size_t size) override;
    void send(std::string_view data) override;
    void shutdown() override;

private:
    // The session's socket reads and writes (defined beside the session code).
    struct SocketIo;
    // What the server's certificate is checked for: the host, and use by a
    // TLS server. The session reads it while it lives.
    struct VerifyTargets;

    // Why the TLS call that returned result failed: the socket's error for a
    // failed read or write, else the library's reason.
    std::string last_error(int result) const;

    const int fd_;
    const WsEndpoint endpoint_;  // its host must outlive the session: verification reads it
    const std::string ca_file_;
    std::unique_ptr<VerifyTargets> verify_;
    gnutls_session_int* session_ = nullptr;
    std::mutex session_mutex_;
    std::atomic<bool> shut_{false};
    int socket_error_ = 0;  // errno of the last failed read or write under the session
};

}  // namespace nt
