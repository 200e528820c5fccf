#pragma once
#include <string>
#include <string_view>

namespace nt {

inline constexpr std::string_view kDefaultServerUrl = "ws://localhost:9002/";

// Where the tunnel server listens: the parts of a ws://HOST:PORT/PATH URL.
struct WsEndpoint {
    std::string host;
    int port = 80;
    std::string path = "/";
};

// Throws std::invalid_argument with a message naming the setting when url
// is not a plain ws:// URL (TLS is not offered by the tunnel server).
WsEndpoint parse_ws_url(std::string_view url);

}  // namespace nt
