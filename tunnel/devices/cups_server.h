#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nt {

// Where the print scheduler listens: a local domain socket, or a host and port.
struct CupsServer {
    std::string socket_path;  // set for a domain socket
    std::string host;         // else the host (an IPv6 address without brackets)
    int port = 631;

    // The HTTP Host header: "localhost" for a domain socket, else host:port.
    std::string host_header() const;
    // As messages name it: the socket path or host:port.
    std::string name() const;
};

// One server as CUPS_SERVER or client.conf's ServerName writes it: an
// absolute path (a domain socket), "host", "host:port" or "[v6addr]:port";
// a trailing "/version=..." is ignored. Throws PrinterError when it is
// none of these.
CupsServer parse_cups_server(std::string_view text);

// What the choice reads; the process's own environment and files unless a
// test gives others.
struct CupsServerSources {
    std::function<std::optional<std::string>(const std::string& variable)> environment;
    std::function<std::optional<std::string>(const std::string& path)> read_file;
    std::function<bool(const std::string& path)> exists;
};
CupsServerSources system_server_sources();

// The scheduler as the system's printing commands choose it: CUPS_SERVER;
// else ServerName in ~/.cups/client.conf, then /etc/cups/client.conf; else
// the local domain socket when it exists; else localhost:631.
CupsServer choose_cups_server(const CupsServerSources& sources = system_server_sources());

}  // namespace nt
