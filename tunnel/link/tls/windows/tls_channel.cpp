// The Windows build has no TLS library yet (Debian ships no GnuTLS for
// MinGW): a wss:// server is refused at start with a message, so no TLS
// channel is ever made.
#include "tunnel/link/tls/tls_channel.h"

#include <stdexcept>

namespace nt {
namespace {

[[noreturn]] void no_tls() { throw std::logic_error("TLS is not part of the Windows build"); }

}  // namespace

TlsContext::TlsContext(const std::string& ca_file) : ca_file_(ca_file) {
    throw std::invalid_argument(
        "an encrypted link (server=wss://...) is not available in this Windows build yet; "
        "give the tunnel server as ws://HOST:PORT/");
}

TlsContext::~TlsContext() = default;

TlsChannel::TlsChannel(int, const TlsContext&, WsEndpoint) : fd_(-1) { no_tls(); }
TlsChannel::~TlsChannel() = default;
std::string TlsChannel::last_error(int) const { no_tls(); }
void TlsChannel::handshake(Clock::time_point, const std::atomic<bool>&) { no_tls(); }
void TlsChannel::send_all(std::string_view, Clock::time_point, const std::atomic<bool>&) { no_tls(); }
bool TlsChannel::receive_some(std::string&, Clock::time_point, const std::atomic<bool>&) { no_tls(); }
void TlsChannel::open() { no_tls(); }
size_t TlsChannel::receive(char*, size_t) { no_tls(); }
void TlsChannel::send(std::string_view) { no_tls(); }
void TlsChannel::shutdown() {}

}  // namespace nt
