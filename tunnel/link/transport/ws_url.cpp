#include "tunnel/link/transport/ws_url.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace nt {

WsEndpoint parse_ws_url(std::string_view url) {
    const auto fail = [&](const std::string& why) {
        return std::invalid_argument("server setting \"" + std::string(url) + "\": " + why +
                                     " (expected ws://HOST:PORT/ or wss://HOST:PORT/)");
    };
    const auto starts_with_scheme = [&](std::string_view scheme) {
        return url.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == (b >= 'A' && b <= 'Z' ? b + 32 : b);
               });
    };
    WsEndpoint ep;
    std::string_view rest;
    if (starts_with_scheme("ws://")) {
        rest = url.substr(5);
    } else if (starts_with_scheme("wss://")) {
        rest = url.substr(6);
        ep.tls = true;
        ep.port = kDefaultWssPort;
    } else {
        throw fail("not a ws:// or wss:// URL");
    }
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) ep.path = std::string(rest.substr(slash));

    std::string_view port_text;
    if (authority.starts_with('[')) {  // [IPv6]:port
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) throw fail("unclosed [ in the host");
        ep.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') throw fail("text after the host");
            port_text = after.substr(1);
            if (port_text.empty()) throw fail("empty port");
        }
    } else {
        const size_t colon = authority.rfind(':');
        ep.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            port_text = authority.substr(colon + 1);
            if (port_text.empty()) throw fail("empty port");
        }
    }
    if (ep.host.empty()) throw fail("no host");
    if (!port_text.empty()) {
        int port = 0;
        auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
        if (ec != std::errc() || end != port_text.data() + port_text.size() || port < 1 || port > 65535)
            throw fail("port must be a number from 1 to 65535");
        ep.port = port;
    }
    return ep;
}

}  // namespace nt
