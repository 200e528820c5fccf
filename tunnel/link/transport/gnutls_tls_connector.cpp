#include <utility>

#include "tunnel/link/transport/gnutls_tls_channel.h"

namespace nt {
namespace {

class ChannelConnector : public TlsConnector {
public:
    explicit ChannelConnector(const std::string& ca_file) : context_(ca_file) {}

    std::unique_ptr<SocketChannel> connect(NativeSocket fd, const WsEndpoint& endpoint,
                                          SocketChannel::Clock::time_point deadline,
                                          const std::atomic<bool>& cancel) override {
        // TLS runs on POSIX descriptors only (see TlsContext).
        auto channel = std::make_unique<TlsChannel>(static_cast<int>(fd), context_, endpoint);
        channel->handshake(deadline, cancel);
        return channel;
    }

private:
    TlsContext context_;
};

}  // namespace

std::unique_ptr<TlsConnector> make_tls_connector(const std::string& ca_file) {
    return std::make_unique<ChannelConnector>(ca_file);
}

}  // namespace nt
