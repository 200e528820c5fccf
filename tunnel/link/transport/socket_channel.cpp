/*
 * Words the errors that name a tunnel server; callers throw the result.
 */
#include "tunnel/link/transport/socket_channel.h"

namespace nt {

std::runtime_error link_failure(const WsEndpoint& ep, const std::string& why) {
    return std::runtime_error("tunnel server " + ep.host + ":" + std::to_string(ep.port) + ": " + why);
}

}  // namespace nt
