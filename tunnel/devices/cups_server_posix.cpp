/*
 * Settles where the scheduler listens by walking the sources in order and parsing the first
 * setting found. choose_cups_server reads the environment, files and sockets through the functions
 * in CupsServerSources, so other sources can stand in for the system's. A client.conf is first
 * reduced to its ServerName by server_name_in, and that text, like CUPS_SERVER, goes to
 * parse_cups_server, which either returns a complete CupsServer or throws through bad_server. A
 * non-empty socket_path marks a domain socket, and host and port count only without it.
 */
#include "tunnel/devices/cups_server.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tunnel/common/ascii_text.h"
#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

[[noreturn]] void bad_server(std::string_view text) {
    throw PrinterError("The print spooler setting \"" + std::string(text) +
                       "\" is not a socket path, host, host:port or [address]:port");
}

// text is the whole setting, passed along only so that the error quotes it rather than the digits
// alone. At most five digits keep the sum well within int: 99999 is still computed, then refused
// by the range check.
int parse_port(std::string_view digits, std::string_view text) {
    if (digits.empty() || digits.size() > 5) bad_server(text);
    int port = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) bad_server(text);
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) bad_server(text);
    return port;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The value of the last ServerName line, as the scheduler's clients read it.
std::optional<std::string> server_name_in(const std::string& conf) {
    std::optional<std::string> found;
    std::istringstream lines(conf);
    for (std::string line; std::getline(lines, line);) {
        std::string_view rest = trimmed(line);
        if (rest.empty() || rest.front() == '#') continue;
        size_t space = 0;
        while (space < rest.size() && !std::isspace(static_cast<unsigned char>(rest[space]))) ++space;
        if (!same_ignoring_case(rest.substr(0, space), "ServerName")) continue;
        std::string_view value = trimmed(rest.substr(space));
        // Overwriting makes the last line win, while a ServerName without a value leaves an
        // earlier one standing.
        if (!value.empty()) found = std::string(value);
    }
    return found;
}

}  // namespace

std::string CupsServer::host_header() const {
    if (!socket_path.empty()) return "localhost";
    // A colon in the host means an IPv6 address, and without brackets its last group would run
    // into the port: ::1 becomes [::1]:631.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string CupsServer::name() const { return socket_path.empty() ? host_header() : socket_path; }

CupsServer parse_cups_server(std::string_view text) {
    const std::string_view original = text;
    text = trimmed(text);
    const size_t slash = text.rfind('/');
    // Only a last path part that starts with /version= is cut, so print:8631/version=1.1 becomes
    // print:8631 while /run/cups/cups.sock stays whole.
    if (slash != std::string_view::npos && text.substr(slash).rfind("/version=", 0) == 0) {
        text = text.substr(0, slash);
    }
    if (text.empty()) bad_server(original);
    CupsServer server;
    if (text.front() == '/') {
        server.socket_path = std::string(text);
        return server;
    }
    if (text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos || close == 1) bad_server(original);
        server.host = std::string(text.substr(1, close - 1));
        std::string_view after = text.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') bad_server(original);
            server.port = parse_port(after.substr(1), original);
        }
        return server;
    }
    const size_t colon = text.find(':');
    // Exactly one colon parts host from port, as in print:8631. Two or more mean a bare IPv6
    // address, so ::1 is taken whole and keeps port 631.
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        server.host = std::string(text.substr(0, colon));
        server.port = parse_port(text.substr(colon + 1), original);
    } else {
        server.host = std::string(text);  // a name, or a bare IPv6 address
    }
    if (server.host.empty() || server.host.find_first_of("/[] \t") != std::string::npos) bad_server(original);
    return server;
}

CupsServerSources system_server_sources() {
    return CupsServerSources{
        [](const std::string& variable) -> std::optional<std::string> {
            const char* value = std::getenv(variable.c_str());
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        [](const std::string& path) -> std::optional<std::string> {
            std::ifstream in(path, std::ios::binary);
            if (!in) return std::nullopt;
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        },
        [](const std::string& path) { return access(path.c_str(), F_OK) == 0; },
    };
}

CupsServer choose_cups_server(const CupsServerSources& sources) {
    if (auto value = sources.environment("CUPS_SERVER"); value && !value->empty()) return parse_cups_server(*value);
    std::vector<std::string> confs;
    if (auto home = sources.environment("HOME"); home && !home->empty()) confs.push_back(*home + "/.cups/client.conf");
    confs.push_back("/etc/cups/client.conf");
    for (const std::string& path : confs) {
        // A file that is missing or names no server passes the choice on to the next, but a name
        // that cannot be parsed throws instead of falling through.
        if (auto conf = sources.read_file(path)) {
            if (auto name = server_name_in(*conf)) return parse_cups_server(*name);
        }
    }
    for (const char* socket : {"/run/cups/cups.sock", "/var/run/cups/cups.sock"}) {
        if (sources.exists(socket)) return CupsServer{socket, "", 631};
    }
    return CupsServer{"", "localhost", 631};
}

}  // namespace nt
