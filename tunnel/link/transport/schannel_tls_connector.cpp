#include "tunnel/link/transport/tls_connector.h"

#include <utility>

#include "tunnel/link/transport/schannel_tls_channel.h"
#include "tunnel/link/transport/win32_server_trust.h"

namespace nt {
namespace {

class SchannelConnector : public TlsConnector {
public:
    // The ca-file is read first: a setting to fix is the first thing to say.
    explicit SchannelConnector(const std::string& ca_file) : anchors_(ca_file) {}

    std::unique_ptr<SocketChannel> connect(NativeSocket fd, const WsEndpoint& endpoint,
                                          SocketChannel::Clock::time_point deadline,
                                          const std::atomic<bool>& cancel) override {
        auto channel = std::make_unique<SchannelChannel>(std::make_unique<TcpChannel>(fd, endpoint), credentials_,
                                                         anchors_, endpoint);
        channel->handshake(deadline, cancel);
        return channel;
    }

private:
    // Members are constructed in declaration order, so this stays ahead of credentials_.
    TrustAnchors anchors_;
    SchannelCredentials credentials_;
};

}  // namespace

std::unique_ptr<TlsConnector> make_tls_connector(const std::string& ca_file) {
    return std::make_unique<SchannelConnector>(ca_file);
}

}  // namespace nt
