// TLS for wss:// links as a module of its own: a station linked to a ws://
// server never maps the TLS library.
#include <type_traits>

#include "tunnel/link/tls/tls_channel.h"
#include "tunnel/shell/program_modules.h"

extern "C" nt::TlsConnector* nt_make_tls_connector(const std::string* ca_file) {
    return nt::make_tls_connector(*ca_file).release();
}
static_assert(std::is_same_v<decltype(&nt_make_tls_connector), TlsConnectorEntry>);
