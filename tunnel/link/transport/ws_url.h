#pragma once
#include <string>
#include <string_view>

namespace nt {

inline constexpr std::string_view kDefaultServerUrl = "ws://localhost:9002/";
inline constexpr int kDefaultWsPort = 9002;   // the tunnel server's own port
inline constexpr int kDefaultWssPort = 443;

// Where the tunnel server listens: the parts of a ws:// or wss:// URL.
struct WsEndpoint {
    std::string host;
    int port = kDefaultWsPort;
    std::string path = "/";
    bool tls = false;  // wss://: TLS with certificate verification
};

// Throws std::invalid_argument with a message naming the setting when url
// is not a ws://HOST[:PORT][/PATH] or wss://HOST[:PORT][/PATH] URL.
WsEndpoint parse_ws_url(std::string_view url);

}  // namespace nt
