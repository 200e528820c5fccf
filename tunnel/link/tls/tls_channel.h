#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "tunnel/link/socket_channel.h"
#include "tunnel/link/tls_connector.h"

struct ssl_ctx_st;
struct ssl_st;
struct bio_method_st;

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

    ssl_ctx_st* get() const { return ctx_; }
    // Socket reads and writes for OpenSSL that never raise SIGPIPE.
    const bio_method_st* socket_method() const { return socket_method_; }
    const std::string& ca_file() const { return ca_file_; }

private:
    std::string ca_file_;
    ssl_ctx_st* ctx_ = nullptr;
    bio_method_st* socket_method_ = nullptr;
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
    // Why the last TLS call failed, from OpenSSL's error queue or errno.
    std::string last_error(int ssl_error) const;

    const int fd_;
    const WsEndpoint endpoint_;
    const std::string ca_file_;
    ssl_st* ssl_ = nullptr;
    std::mutex ssl_mutex_;
    std::atomic<bool> shut_{false};
};

// The connector on the two classes above (a TlsConnectorMaker).
std::unique_ptr<TlsConnector> make_tls_connector(const std::string& ca_file);

}  // namespace nt
