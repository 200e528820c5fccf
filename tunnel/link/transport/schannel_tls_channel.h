#pragma once
// clang-format off
#include <windows.h>
#define SECURITY_WIN32
#include <security.h>
#include <subauth.h>  // UNICODE_STRING, which the TLS parameters use
#define SCHANNEL_USE_BLACKLISTS  // SCH_CREDENTIALS and TLS_PARAMETERS
#include <schannel.h>
// clang-format on

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "tunnel/link/transport/socket_channel.h"
#include "tunnel/link/transport/win32_server_trust.h"

namespace nt {

// Schannel's client credential for every link to one server: TLS 1.2 or
// newer, no client certificate, and the server's certificate left to
// verify_server_certificate (so that a ca-file can be the only authority).
class SchannelCredentials {
public:
    // Throws std::runtime_error when the system offers no such TLS.
    SchannelCredentials();
    ~SchannelCredentials();
    SchannelCredentials(const SchannelCredentials&) = delete;
    SchannelCredentials& operator=(const SchannelCredentials&) = delete;

    CredHandle* handle() { return &handle_; }

private:
    CredHandle handle_{};
};

// TLS through Schannel over a connected TCP channel. One lock serialises the
// receive thread's decryption and the senders' encryption and writes.
class SchannelChannel : public SocketChannel {
public:
    // The host name is sent as SNI (not for an IP address) and must be what
    // the certificate is made out to.
    SchannelChannel(std::unique_ptr<TcpChannel> tcp, SchannelCredentials& credentials, const TrustAnchors& anchors,
                    WsEndpoint endpoint);
    ~SchannelChannel() override;
    SchannelChannel(const SchannelChannel&) = delete;
    SchannelChannel& operator=(const SchannelChannel&) = delete;

    // The TLS handshake and the check of the server's certificate. A
    // certificate that does not verify is a ServerTrustError; other
    // failures are std::runtime_error.
    void handshake(Clock::time_point deadline, const std::atomic<bool>& cancel);

    void send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) override;
    bool receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) override;
    void open() override;
    size_t receive(char* data, size_t size) override;
    void send(std::string_view data) override;
    void shutdown() override;

private:
    // The records of data, encrypted; under the lock.
    std::string encrypt(std::string_view data);
    // Decrypts the whole records in incoming_ into plain_; sets closed_ when
    // the server ended the session. Throws on a record that does not
    // decrypt. Under the lock.
    void decrypt_pending();
    // A handshake message after the handshake (a TLS 1.3 ticket or key
    // update) handed back to the context. Under the lock.
    void continue_handshake();
    // One step of the context on what has come in: what goes back to the
    // server is put in `token`, and what the step did not take stays in
    // incoming_. Under the lock.
    SECURITY_STATUS step_context(SEC_WCHAR* target_name, std::string& token);
    void check_protocol();

    const std::unique_ptr<TcpChannel> tcp_;
    SchannelCredentials& credentials_;
    const TrustAnchors& anchors_;
    const WsEndpoint endpoint_;
    CtxtHandle context_{};
    bool has_context_ = false;
    SecPkgContext_StreamSizes sizes_{};
    std::mutex mutex_;
    std::string incoming_;  // received, not yet decrypted
    std::string plain_;     // decrypted, not yet taken
    bool closed_ = false;   // the server ended the TLS session, or a record failed
    std::atomic<bool> shut_{false};
};

}  // namespace nt
