/*
 * Runs a TLS client session with OpenSSL over a connected, non-blocking socket. TlsContext holds
 * the trust settings and the socket method, each TlsChannel builds its session on them, and the
 * encrypted bytes pass through bio_write and bio_read. handshake, send_all and receive_some take
 * no lock, so they belong to a single thread before the link is in use. After that receive and
 * send share the session under ssl_mutex_ and wait for the socket outside it, until shutdown sets
 * shut_ and wakes them.
 */
#include "tunnel/link/tls/tls_channel.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tunnel/link/transport.h"

namespace nt {
namespace {

// Peeks at the last error instead of removing it, so peer_closed and last_error can examine the
// same entry before or after this call. The numeric text is the fallback for a code without a
// reason string.
std::string openssl_reason() {
    const unsigned long code = ERR_peek_last_error();
    if (code == 0) return "no reason given";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    const char* reason = ERR_reason_error_string(code);
    return reason ? reason : text;
}

bool is_ip_address(const std::string& host) {
    unsigned char address[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// OpenSSL's own socket reads and writes use write(), which raises SIGPIPE
// on a connection the server has dropped; these send with MSG_NOSIGNAL.
int socket_fd(BIO* bio) { return *static_cast<const int*>(BIO_get_data(bio)); }

bool retryable(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// The retry flag is what makes SSL_get_error report SSL_ERROR_WANT_WRITE when the socket buffer is
// full; without it a plain wait would look like a broken connection. Old flags are cleared first
// so that a hard failure does not pass for a wait.
int bio_write(BIO* bio, const char* data, int size) {
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::send(socket_fd(bio), data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (n < 0 && retryable(errno)) BIO_set_retry_write(bio);
    return static_cast<int>(n);
}

int bio_read(BIO* bio, char* data, int size) {
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::recv(socket_fd(bio), data, static_cast<size_t>(size), 0);
    if (n < 0 && retryable(errno)) BIO_set_retry_read(bio);
    // recv returns 0 at the end of the stream. The flag outlasts this call, and bio_ctrl answers
    // BIO_CTRL_EOF from it.
    if (n == 0) BIO_set_flags(bio, BIO_FLAGS_IN_EOF);
    return static_cast<int>(n);
}

long bio_ctrl(BIO* bio, int command, long, void*) {
    // Nothing is buffered here, but OpenSSL flushes after its handshake messages and takes 0 as a
    // failure, so the answer must be 1.
    if (command == BIO_CTRL_FLUSH) return 1;
    if (command == BIO_CTRL_EOF) return BIO_test_flags(bio, BIO_FLAGS_IN_EOF) != 0;
    return 0;
}

// A closed connection shows as a clean close, an error without a reason
// (errno 0) or OpenSSL's "unexpected eof".
bool peer_closed(int ssl_error) {
    if (ssl_error == SSL_ERROR_ZERO_RETURN) return true;
    // errno means something here only because the callers set it to 0 before each TLS call; a
    // leftover value would hide a plain close.
    if (ssl_error == SSL_ERROR_SYSCALL) return ERR_peek_last_error() == 0 && errno == 0;
    return ssl_error == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_last_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING;
}

// 0 stands for an error that waiting cannot cure, and callers use the result as that test before
// they poll.
short wanted_events(int ssl_error) {
    if (ssl_error == SSL_ERROR_WANT_READ) return POLLIN;
    if (ssl_error == SSL_ERROR_WANT_WRITE) return POLLOUT;
    return 0;
}

std::string trust_failure(long code, const WsEndpoint& ep, const std::string& ca_file) {
    // A name mismatch has its own text because the cure lies in the server setting, not in the
    // trusted authorities.
    if (code == X509_V_ERR_HOSTNAME_MISMATCH || code == X509_V_ERR_IP_ADDRESS_MISMATCH)
        return "its certificate is not made out to \"" + ep.host +
               "\" (the server setting must name the host as the certificate does)";
    return std::string("its certificate is not trusted: ") + X509_verify_cert_error_string(code) +
           (ca_file.empty() ? " (a private certificate authority goes in the ca-file setting)"
                            : " (checked against ca-file \"" + ca_file + "\")");
}

}  // namespace

TlsContext::TlsContext(const std::string& ca_file) : ca_file_(ca_file) {
    // Drops leftovers of earlier calls on this thread, so that openssl_reason below names a
    // failure from this constructor.
    ERR_clear_error();
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) throw std::runtime_error("TLS is not available: " + openssl_reason());
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    // With SSL_VERIFY_PEER a client breaks off the handshake when verification fails; the null
    // callback leaves OpenSSL's verdict as it is.
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    const bool trusted = ca_file.empty() ? SSL_CTX_set_default_verify_paths(ctx_) == 1
                                         : SSL_CTX_load_verify_locations(ctx_, ca_file.c_str(), nullptr) == 1;
    if (!trusted) {
        // The destructor does not run when a constructor throws, so ctx_ is freed by hand. The
        // reason is copied before further library calls can change the error queue.
        const std::string reason = openssl_reason();
        SSL_CTX_free(ctx_);
        if (ca_file.empty()) throw std::runtime_error("the system's certificate authorities cannot be read: " + reason);
        throw std::invalid_argument("ca-file setting \"" + ca_file +
                                    "\": no certificate authority could be read from it (" + reason + ")");
    }
    socket_method_ = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tunnel socket");
    if (!socket_method_) {
        SSL_CTX_free(ctx_);
        throw std::runtime_error("TLS is not available: " + openssl_reason());
    }
    BIO_meth_set_write(socket_method_, bio_write);
    BIO_meth_set_read(socket_method_, bio_read);
    BIO_meth_set_ctrl(socket_method_, bio_ctrl);
}

// A session holds its own reference to the SSL_CTX, but a BIO merely points to its method, so a
// context must outlive the channels made from it.
TlsContext::~TlsContext() {
    BIO_meth_free(socket_method_);
    SSL_CTX_free(ctx_);
}

TlsChannel::TlsChannel(int fd, const TlsContext& context, WsEndpoint endpoint)
    : fd_(fd), endpoint_(std::move(endpoint)), ca_file_(context.ca_file()) {
    ssl_ = SSL_new(context.get());
    BIO* bio = ssl_ ? BIO_new(context.socket_method()) : nullptr;
    // The channel owns fd from the start and its destructor does not run after a throw, so each
    // failure in this constructor closes fd itself. SSL_free accepts null, which covers a failed
    // SSL_new.
    if (!bio) {
        SSL_free(ssl_);
        ::close(fd_);
        throw link_failure(endpoint_, "TLS is not available: " + openssl_reason());
    }
    // The BIO keeps a pointer to fd_, so the channel must stay at its address as long as the
    // session lives. SSL_set_bio then takes over the one BIO for both directions, and SSL_free
    // releases it.
    BIO_set_data(bio, const_cast<int*>(&fd_));
    // OpenSSL refuses reads and writes on a BIO that is not marked as initialised.
    BIO_set_init(bio, 1);
    SSL_set_bio(ssl_, bio, bio);
    bool named;
    if (is_ip_address(endpoint_.host)) {
        named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), endpoint_.host.c_str()) == 1;
    } else {
        // The first call tells the server which host is wanted, the second makes verification
        // compare that name; without the second, a trusted certificate for another host would
        // pass.
        named = SSL_set_tlsext_host_name(ssl_, endpoint_.host.c_str()) == 1 &&
                SSL_set1_host(ssl_, endpoint_.host.c_str()) == 1;
    }
    if (!named) {
        SSL_free(ssl_);
        ::close(fd_);
        throw link_failure(endpoint_, "the host name cannot be checked against a certificate");
    }
}

TlsChannel::~TlsChannel() {
    SSL_free(ssl_);
    ::close(fd_);
}

std::string TlsChannel::last_error(int ssl_error) const {
    if (peer_closed(ssl_error)) return "the server closed the connection";
    // A failed socket call leaves OpenSSL's queue empty, so errno is the only explanation there
    // is.
    if (ssl_error == SSL_ERROR_SYSCALL && ERR_peek_last_error() == 0) return std::strerror(errno);
    return openssl_reason();
}

void TlsChannel::handshake(Clock::time_point deadline, const std::atomic<bool>& cancel) {
    for (;;) {
        // SSL_get_error consults the thread's error queue as well as the result, so an old entry
        // could turn a plain wait into a failure.
        ERR_clear_error();
        errno = 0;
        const int rc = SSL_connect(ssl_);
        if (rc == 1) return;
        const int error = SSL_get_error(ssl_, rc);
        if (const short events = wanted_events(error)) {
            wait_ready(fd_, events, deadline, cancel, endpoint_);
            continue;
        }
        // Asked before peer_closed, so that a rejected certificate is reported as such and not as
        // a general handshake failure. The result is still X509_V_OK when the handshake broke
        // before a certificate was checked.
        const long verified = SSL_get_verify_result(ssl_);
        if (verified != X509_V_OK)
            throw ServerTrustError(link_failure(endpoint_, trust_failure(verified, endpoint_, ca_file_)).what());
        if (peer_closed(error)) throw link_failure(endpoint_, "connection closed during the TLS handshake");
        throw link_failure(endpoint_, "TLS handshake failed: " + last_error(error));
    }
}

void TlsChannel::send_all(std::string_view data, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    while (!data.empty()) {
        ERR_clear_error();
        errno = 0;
        size_t written = 0;
        // After a wait OpenSSL expects the same bytes again; the view moves on only after a
        // success, so the repeated call passes them.
        const int rc = SSL_write_ex(ssl_, data.data(), data.size(), &written);
        if (rc == 1) {
            data.remove_prefix(written);
            continue;
        }
        const int error = SSL_get_error(ssl_, rc);
        if (const short events = wanted_events(error)) {
            wait_ready(fd_, events, deadline, cancel, endpoint_);
            continue;
        }
        throw link_failure(endpoint_, "sending the handshake failed: " + last_error(error));
    }
}

// Appends what one read yields, at most 4096 bytes, so a caller may need several calls for a whole
// message. The rest of a decrypted record stays in the session for the next read.
bool TlsChannel::receive_some(std::string& buffer, Clock::time_point deadline, const std::atomic<bool>& cancel) {
    char chunk[4096];
    for (;;) {
        ERR_clear_error();
        errno = 0;
        size_t got = 0;
        const int rc = SSL_read_ex(ssl_, chunk, sizeof chunk, &got);
        if (rc == 1) {
            buffer.append(chunk, got);
            return true;
        }
        const int error = SSL_get_error(ssl_, rc);
        if (const short events = wanted_events(error)) {
            wait_ready(fd_, events, deadline, cancel, endpoint_);
            continue;
        }
        if (peer_closed(error)) return false;
        throw link_failure(endpoint_, "reading the handshake failed: " + last_error(error));
    }
}

void TlsChannel::open() {
    // Without TCP_NODELAY the system may hold back a small message until earlier data is
    // acknowledged.
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

size_t TlsChannel::receive(char* data, size_t size) {
    for (;;) {
        if (shut_) return 0;
        int error;
        {
            // The lock covers one non-blocking read and is released before the poll, so senders
            // get their turn while this thread waits for data.
            std::lock_guard lock(ssl_mutex_);
            ERR_clear_error();
            errno = 0;
            size_t got = 0;
            const int rc = SSL_read_ex(ssl_, data, size, &got);
            if (rc == 1) return got;
            error = SSL_get_error(ssl_, rc);
            // A sender may have taken a record off the socket meanwhile.
            if (error == SSL_ERROR_WANT_READ && SSL_pending(ssl_) > 0) continue;
        }
        const short events = wanted_events(error);
        if (!events) return 0;
        // No time limit: shutdown() wakes this poll, and the link's ping
        // ends a connection that has gone quiet.
        pollfd p{fd_, events, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return 0;
    }
}

void TlsChannel::send(std::string_view data) {
    const auto deadline = Clock::now() + kSendTimeout;
    for (;;) {
        if (shut_) throw std::runtime_error("connection to the tunnel server is closed");
        int error;
        {
            std::lock_guard lock(ssl_mutex_);
            ERR_clear_error();
            errno = 0;
            size_t written = 0;
            // Partial writes are not enabled on the session, so a success means that all of data
            // was written and no remainder has to be tracked.
            const int rc = SSL_write_ex(ssl_, data.data(), data.size(), &written);
            if (rc == 1) return;
            error = SSL_get_error(ssl_, rc);
            if (!wanted_events(error))
                throw std::runtime_error("sending to the tunnel server failed: " + last_error(error));
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) throw std::runtime_error("sending to the tunnel server failed: the server takes nothing in");
        // While a write waits for the server's data, the receive thread may
        // be the one that reads it: look again soon.
        const long long slice = error == SSL_ERROR_WANT_READ ? 50 : left;
        // With 3000 ms left, SSL_ERROR_WANT_READ waits 50 ms and SSL_ERROR_WANT_WRITE up to 3000
        // ms. The poll's result is not needed, because the next round tries the write again
        // whatever ended the wait.
        pollfd p{fd_, wanted_events(error), 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left, slice)));
    }
}

void TlsChannel::shutdown() {
    // The flag is set before the socket is shut down, so a thread woken from its poll finds it at
    // the top of its loop.
    shut_ = true;
    ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace nt
