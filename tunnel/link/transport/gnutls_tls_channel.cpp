/*
 * Runs a TLS client session with GnuTLS over a connected, non-blocking socket. TlsContext loads
 * the trusted authorities and protocol choice once, and each TlsChannel ties a session to them, to
 * its expected host and to the SocketIo callbacks that move the encrypted bytes. handshake, which
 * also verifies the certificate, must come first; it, send_all and receive_some take no lock and
 * so need the session to themselves. Later receive and send share it under session_mutex_ and poll
 * outside the lock, until shutdown sets shut_ and wakes them.
 */
#include "tunnel/link/transport/gnutls_tls_channel.h"

#include <arpa/inet.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "tunnel/link/transport/ca_file.h"
#include "tunnel/link/transport/transport.h"

namespace nt {
namespace {

// TLS 1.2 and 1.3 with the library's usual ciphers.
constexpr const char* kPriorities = "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2";

// The library's text for a result code, without its closing full stop.
std::string reason(int result) {
    std::string text = gnutls_strerror(result);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

bool is_ip_address(const std::string& host) {
    unsigned char address[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// These two results come from EAGAIN and EINTR in the socket callbacks: the connection is intact
// and the same call has to be made again.
bool retryable(int result) { return result == GNUTLS_E_AGAIN || result == GNUTLS_E_INTERRUPTED; }

// A connection that ends without the TLS closing message (the server
// hung up) is a close like any other.
bool peer_closed(int result) { return result == GNUTLS_E_PREMATURE_TERMINATION || result == GNUTLS_E_SESSION_EOF; }

// The direction tells whether the interrupted call was stopped while writing (1) or reading (0).
// It describes the session's latest call, so it must be read before another thread uses the
// session.
short wanted_events(gnutls_session_t session) { return gnutls_record_get_direction(session) == 1 ? POLLOUT : POLLIN; }

// Credentials freed unless kept.
struct Credentials {
    // Guards the credentials while the TlsContext constructor can still throw, since ~TlsContext
    // does not run in that case.
    gnutls_certificate_credentials_t owned = nullptr;
    ~Credentials() {
        if (owned) gnutls_certificate_free_credentials(owned);
    }
};

// Verification status bits in the order a worker would put them right: who
// issued the certificate, then whom it is for, then the rest.
struct TrustReason {
    unsigned bit;
    // Null only for the host name entry, which trust_failure must handle before it uses the text.
    const char* text;
    // True where a wrong clock on this computer could be the cause; the message then gives that
    // hint instead of the one about ca-file.
    bool about_time;
};
constexpr TrustReason kTrustReasons[] = {
    {GNUTLS_CERT_SIGNER_NOT_FOUND, "no certificate authority trusted here issued it", false},
    {GNUTLS_CERT_SIGNER_NOT_CA, "its issuer is not a certificate authority", false},
    {GNUTLS_CERT_SIGNER_CONSTRAINTS_FAILURE, "its certificate authority is not allowed to issue it", false},
    {GNUTLS_CERT_PURPOSE_MISMATCH, "it is not a server certificate", false},
    {GNUTLS_CERT_UNEXPECTED_OWNER, nullptr, false},  // the host name: a message of its own
    {GNUTLS_CERT_REVOKED, "certificate has been revoked", false},
    {GNUTLS_CERT_INSECURE_ALGORITHM, "it is signed with an insecure algorithm", false},
    {GNUTLS_CERT_SIGNATURE_FAILURE, "its signature does not verify", false},
    {GNUTLS_CERT_NOT_ACTIVATED, "certificate is not yet valid", true},
    {GNUTLS_CERT_EXPIRED, "certificate has expired", true},
};

std::string trust_failure(unsigned status, const WsEndpoint& ep, const std::string& ca_file) {
    const std::string authority_hint = ca_file.empty()
                                           ? " (a private certificate authority goes in the ca-file setting)"
                                           : " (checked against ca-file \"" + ca_file + "\")";
    // Several bits can be set at once, and the first match in table order wins. A certificate that
    // has both GNUTLS_CERT_SIGNER_NOT_FOUND and GNUTLS_CERT_EXPIRED is reported for its issuer,
    // not for its date.
    for (const TrustReason& r : kTrustReasons) {
        if (!(status & r.bit)) continue;
        if (r.bit == GNUTLS_CERT_UNEXPECTED_OWNER)
            return "its certificate is not made out to \"" + ep.host +
                   "\" (the server setting must name the host as the certificate does)";
        return std::string("its certificate is not trusted: ") + r.text +
               (r.about_time ? " (if it should be valid, check this computer's date and time)" : authority_hint);
    }
    // Reached when no bit of the table is set. The library then describes the status itself, in
    // memory that must go back through gnutls_free; the fixed text stays if that fails too.
    std::string text = "it does not verify";
    gnutls_datum_t printed{};
    if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &printed, 0) == 0) {
        text.assign(reinterpret_cast<const char*>(printed.data), printed.size);
        gnutls_free(printed.data);
    }
    return "its certificate is not trusted: " + text + authority_hint;
}

}  // namespace

// The session's socket calls: a write never raises SIGPIPE on a connection
// the server has dropped, and a failed call's errno is kept for the message.
struct TlsChannel::SocketIo {
    // Saves errno at once, before another call can change it, and passes it to the library, which
    // needs it to tell a wait from a broken connection. Waits are recorded here as well, so
    // socket_error_ explains a failure only right after a push or pull error.
    static ssize_t failed(TlsChannel& channel) {
        channel.socket_error_ = errno;
        gnutls_transport_set_errno(channel.session_, channel.socket_error_);
        return -1;
    }

    // The library hands over a record in pieces, which sendmsg sends in one call. A short count is
    // a valid result: the library keeps the remainder and asks for a retry.
    static ssize_t push(gnutls_transport_ptr_t ptr, const giovec_t* parts, int count) {
        auto& channel = *static_cast<TlsChannel*>(ptr);
        msghdr message{};
        message.msg_iov = const_cast<iovec*>(parts);
        message.msg_iovlen = static_cast<size_t>(count);
        const ssize_t n = ::sendmsg(channel.fd_, &message, MSG_NOSIGNAL);
        return n < 0 ? failed(channel) : n;
    }

    // A result of 0 is the end of the stream and goes to the library as it is; a close without the
    // TLS closing message then comes back as an error that peer_closed recognises.
    static ssize_t pull(gnutls_transport_ptr_t ptr, void* data, size_t size) {
        auto& channel = *static_cast<TlsChannel*>(ptr);
        const ssize_t n = ::recv(channel.fd_, data, size, 0);
        return n < 0 ? failed(channel) : n;
    }

    static int pull_timeout(gnutls_transport_ptr_t ptr, unsigned int ms) {
        auto& channel = *static_cast<TlsChannel*>(ptr);
        // poll takes a signed int, and a negative value means no limit. Capping keeps a large wait
        // finite: 3000000000 ms becomes 2147483647 instead of turning negative.
        const int timeout = ms == GNUTLS_INDEFINITE_TIMEOUT ? -1 : static_cast<int>(std::min<unsigned>(ms, INT_MAX));
        pollfd p{channel.fd_, POLLIN, 0};
        // The library expects poll's own convention: positive when data is ready, 0 when the time
        // ran out, negative on failure.
        const int n = ::poll(&p, 1, timeout);
        return n < 0 ? static_cast<int>(failed(channel)) : n;
    }
};

// What the certificate is checked against. The session keeps pointers to this data, so the array
// and the host string must both live as long as the session.
struct TlsChannel::VerifyTargets {
    explicit VerifyTargets(const std::string& host) {
        // Size 0 tells the library to take the value as a null-terminated string.
        targets[0] = {GNUTLS_DT_DNS_HOSTNAME, reinterpret_cast<unsigned char*>(const_cast<char*>(host.c_str())), 0};
        targets[1] = {GNUTLS_DT_KEY_PURPOSE_OID,
                      reinterpret_cast<unsigned char*>(const_cast<char*>(GNUTLS_KP_TLS_WWW_SERVER)), 0};
    }
    gnutls_typed_vdata_st targets[2];
};

TlsContext::TlsContext(const std::string& ca_file) : ca_file_(ca_file) {
    Credentials credentials;
    int rc = gnutls_certificate_allocate_credentials(&credentials.owned);
    if (rc < 0) throw std::runtime_error("TLS is not available: " + reason(rc));
    if (ca_file.empty()) {
        rc = gnutls_certificate_set_x509_system_trust(credentials.owned);
        if (rc < 0) throw std::runtime_error("the system's certificate authorities cannot be read: " + reason(rc));
    } else {
        // The file alone: nothing of the system's is added to it.
        const std::string pem = read_ca_file(ca_file);
        const gnutls_datum_t data{reinterpret_cast<unsigned char*>(const_cast<char*>(pem.data())),
                                  static_cast<unsigned>(pem.size())};
        rc = gnutls_certificate_set_x509_trust_mem(credentials.owned, &data, GNUTLS_X509_FMT_PEM);
        // The call returns the number of certificates it loaded, so 0 is a failure as well: the
        // file was readable but held none.
        if (rc <= 0)
            throw std::invalid_argument(
                ca_file_failure(ca_file, rc < 0 ? reason(rc) : "it holds no certificate in PEM form"));
    }
    rc = gnutls_priority_init(&priorities_, kPriorities, nullptr);
    if (rc < 0) throw std::runtime_error("TLS is not available: " + reason(rc));
    // The last step, after everything that can throw: ownership moves to the member, and the local
    // guard is left with nothing to free.
    credentials_ = std::exchange(credentials.owned, nullptr);
}

TlsContext::~TlsContext() {
    gnutls_priority_deinit(priorities_);
    gnutls_certificate_free_credentials(credentials_);
}

// The targets are built from the member endpoint_.host and not from the parameter, which is gone
// once the constructor returns; endpoint_ must therefore be initialised before verify_.
TlsChannel::TlsChannel(int fd, const TlsContext& context, WsEndpoint endpoint)
    : fd_(fd), endpoint_(std::move(endpoint)), ca_file_(context.ca_file()),
      verify_(std::make_unique<VerifyTargets>(endpoint_.host)) {
    // Each later step runs only if the one before succeeded, so rc keeps the first failure.
    // GNUTLS_NONBLOCK makes calls return GNUTLS_E_AGAIN instead of treating an empty socket as an
    // error.
    int rc = gnutls_init(&session_, GNUTLS_CLIENT | GNUTLS_NONBLOCK);
    if (rc == 0) rc = gnutls_priority_set(session_, context.priorities());
    if (rc == 0) rc = gnutls_credentials_set(session_, GNUTLS_CRD_CERTIFICATE, context.credentials());
    if (rc < 0) {
        // The destructor does not run after a throw, so the session, if there is one, and fd are
        // released here.
        if (session_) gnutls_deinit(session_);
        ::close(fd_);
        throw link_failure(endpoint_, "TLS is not available: " + reason(rc));
    }
    // Server name indication carries host names only. An address is left out here but is still
    // matched against the certificate.
    if (!is_ip_address(endpoint_.host)) {
        rc = gnutls_server_name_set(session_, GNUTLS_NAME_DNS, endpoint_.host.data(), endpoint_.host.size());
        if (rc < 0) {
            gnutls_deinit(session_);
            ::close(fd_);
            throw link_failure(endpoint_, "the host name cannot be checked against a certificate: " + reason(rc));
        }
    }
    // The name or address is matched against the certificate's names
    // (addresses against its IP address entries) during the handshake, and
    // a certificate whose key purposes leave out a TLS server is refused.
    gnutls_session_set_verify_cert2(session_, verify_->targets, 2, 0);
    // The callbacks get this pointer back and cast it to the channel, so the channel must not move
    // while the session exists.
    gnutls_transport_set_ptr(session_, this);
    gnutls_transport_set_vec_push_function(session_, SocketIo::push);
    gnutls_transport_set_pull_function(session_, SocketIo::pull);
    gnutls_transport_set_pull_timeout_function(session_, SocketIo::pull_timeout);
    // No waiting inside the library: handshake() keeps to its own deadline
    // and sees a cancel.
    gnutls_handshake_set_timeout(session_, 0);
}

TlsChannel::~TlsChannel() {
    gnutls_deinit(session_);
    ::close(fd_);
}

std::string TlsChannel::last_error(int result) const {
    if (peer_closed(result)) return "the server closed the connection";
    // The library's own text for these two results says only that a push or pull failed; the saved
    // errno gives the cause.
    if ((result == GNUTLS_E_PULL_ERROR || result == GNUTLS_E_PUSH_ERROR) && socket_error_ != 0)
        return std::strerror(socket_error_);
    if (result == GNUTLS_E_FATAL_ALERT_RECEIVED) {
        const char* alert = gnutls_alert_get_name(gnutls_alert_get(session_));
        return "the server refused it (" + std::string(alert ? alert : "unknown alert") + ")";
    }
    return reason(result);
}

void TlsChannel::handshake(Clock::time_point deadline, const std::atomic<bool>& cancel) {
    for (;;) {
        const int rc = gnutls_handshake(session_);
        if (rc == GNUTLS_E_SUCCESS) return;
        // Must come before the check for fatal errors: a retryable result is not fatal either, and
        // passing it over there would repeat the call in a busy loop without waiting for the
        // socket.
        if (retryable(rc)) {
            wait_ready(fd_, wanted_events(session_), deadline, cancel, endpoint_);
            continue;
        }
        if (!gnutls_error_is_fatal(rc)) continue;  // a warning alert
        // The handshake itself fails on a bad certificate. The status bits are fetched separately,
        // because the result code does not say what was wrong.
        if (rc == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) {
            const unsigned status = gnutls_session_get_verify_cert_status(session_);
            throw ServerTrustError(link_failure(endpoint_, trust_failure(status, endpoint_, ca_file_)).what());
        }
        if (peer_closed(rc)) throw link_failure(endpoint_, "connection closed during the TLS handshake");
        throw link_failure(endpoint_, "TLS handshake failed: " + last_error(rc));
    }
}

void TlsChannel::send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    while (!data.empty()) {
        // After a retryable result the library wants the same data again.
        const ssize_t rc = gnutls_record_send(session_, data.data(), data.size());
        // One call sends at most one record. With records of 16384 bytes, 40000 bytes go out as
        // 16384, 16384 and 7232, and the view advances by each count.
        if (rc > 0) {
            data.remove_prefix(static_cast<size_t>(rc));
            continue;
        }
        if (retryable(static_cast<int>(rc))) {
            wait_ready(fd_, wanted_events(session_), deadline, cancel, endpoint_);
            continue;
        }
        throw link_failure(endpoint_, "sending the handshake failed: " + last_error(static_cast<int>(rc)));
    }
}

// Returns after the first data, at most 4096 bytes, so a caller may need several calls for a whole
// message. False means the server closed the connection; other failures throw.
bool TlsChannel::receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    char chunk[4096];
    for (;;) {
        const ssize_t rc = gnutls_record_recv(session_, chunk, sizeof chunk);
        if (rc > 0) {
            buffer.append(chunk, static_cast<size_t>(rc));
            return true;
        }
        const int result = static_cast<int>(rc);
        // 0 is a proper TLS close; peer_closed adds the connections that ended without one.
        if (rc == 0 || peer_closed(result)) return false;
        if (retryable(result)) {
            wait_ready(fd_, wanted_events(session_), deadline, cancel, endpoint_);
            continue;
        }
        if (!gnutls_error_is_fatal(result)) continue;
        throw link_failure(endpoint_, "reading the handshake failed: " + last_error(result));
    }
}

void TlsChannel::open() {
    // Without TCP_NODELAY the system may hold back a small message until earlier data is
    // acknowledged.
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Returns 0 when the connection is over, whether by shutdown, a close by the server or a fatal
// error; the caller is not told which.
size_t TlsChannel::receive(char* data, size_t size) {
    for (;;) {
        if (shut_) return 0;
        short events;
        {
            // Held for one non-blocking read and released before the poll, or a quiet connection
            // would keep senders out.
            std::lock_guard lock(session_mutex_);
            const ssize_t rc = gnutls_record_recv(session_, data, size);
            if (rc > 0) return static_cast<size_t>(rc);
            const int result = static_cast<int>(rc);
            if (rc == 0 || (!retryable(result) && gnutls_error_is_fatal(result))) return 0;
            if (!retryable(result)) continue;  // a warning alert or a renegotiation request, passed over
            // Only reads take records off the socket, so nothing is left
            // undelivered while this thread waits for the socket.
            events = wanted_events(session_);
        }
        // No time limit: shutdown() wakes this poll, and the link's ping
        // ends a connection that has gone quiet.
        pollfd p{fd_, events, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return 0;
    }
}

void TlsChannel::send(std::string_view data) {
    // One time limit for the whole message, not for each record. It is checked only when a write
    // has to wait.
    const auto deadline = Clock::now() + kSendTimeout;
    while (!data.empty()) {
        if (shut_) throw std::runtime_error("connection to the tunnel server is closed");
        short events;
        {
            std::lock_guard lock(session_mutex_);
            // After a retryable result the library wants the same data again.
            const ssize_t rc = gnutls_record_send(session_, data.data(), data.size());
            if (rc > 0) {
                data.remove_prefix(static_cast<size_t>(rc));
                continue;
            }
            // Thrown with the lock still held, because last_error reads socket_error_ and the
            // session's alert, which the receive thread could overwrite.
            if (!retryable(static_cast<int>(rc)))
                throw std::runtime_error("sending to the tunnel server failed: " + last_error(static_cast<int>(rc)));
            // Fetched under the lock, since a read by the other thread would replace the direction
            // of this write.
            events = wanted_events(session_);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) throw std::runtime_error("sending to the tunnel server failed: the server takes nothing in");
        // While a write waits for the server's data, the receive thread may
        // be the one that reads it: look again soon.
        const long long slice = events == POLLIN ? 50 : left;
        // With 3000 ms left, POLLIN waits 50 ms and POLLOUT up to 3000 ms. The poll's result is
        // not needed: the next round checks shut_ and tries the write again.
        pollfd p{fd_, events, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left, slice)));
    }
}

void TlsChannel::shutdown() {
    // Set before the socket is shut down, so a thread woken from its poll finds the flag at the
    // top of its loop. No lock is taken, so this does not wait for a read or write in progress.
    shut_ = true;
    ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace nt
