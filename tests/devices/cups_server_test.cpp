// Which scheduler the station speaks to, chosen as the system's printing
// commands choose it, and the forms a server setting takes.
#include "tunnel/devices/cups_server.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

// A leading slash means a socket path, which leaves the host empty and the port at 631. A
// "/version=" ending is dropped from either form. A bare "::1" is taken whole as an address, not
// as a host with port 1, and host_header() puts the brackets back that an IPv6 address needs
// before its port.
TEST(CupsServer, SettingForms) {
    const struct {
        const char* text;
        const char* socket;
        const char* host;
        int port;
        const char* host_header;
    } cases[] = {
        {"/run/cups/cups.sock", "/run/cups/cups.sock", "", 631, "localhost"},
        {"/tmp/private/cups.sock/version=1.1", "/tmp/private/cups.sock", "", 631, "localhost"},
        {"printhost", "", "printhost", 631, "printhost:631"},
        {" printhost:8631 ", "", "printhost", 8631, "printhost:8631"},
        {"printhost:631/version=1.1", "", "printhost", 631, "printhost:631"},
        {"192.168.1.5:631", "", "192.168.1.5", 631, "192.168.1.5:631"},
        {"[::1]:8631", "", "::1", 8631, "[::1]:8631"},
        {"[fe80::1]", "", "fe80::1", 631, "[fe80::1]:631"},
        {"::1", "", "::1", 631, "[::1]:631"},
    };
    for (const auto& c : cases) {
        const CupsServer server = parse_cups_server(c.text);
        EXPECT_EQ(server.socket_path, c.socket) << c.text;
        EXPECT_EQ(server.host, c.host) << c.text;
        EXPECT_EQ(server.port, c.port) << c.text;
        EXPECT_EQ(server.host_header(), c.host_header) << c.text;
    }
}

// Ports 0 and 65536 sit just outside the valid range of 1 to 65535. "/version=1.1" fails because
// nothing is left once the ending is dropped, though it starts like a socket path.
TEST(CupsServer, SettingsThatAreNoServerAreRefusedWithTheSetting) {
    for (const char* text : {"", "/version=1.1", "printhost:", "printhost:0", "printhost:65536", "printhost:63x",
                             "[::1", "[]:631", "[::1]631", ":631", "print host"}) {
        try {
            parse_cups_server(text);
            // Records the failure and lets the loop go on to the other settings.
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const PrinterError& e) {
            // The quotes are part of the search, so the empty setting must show up as "" in the
            // message.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos) << e.what();
        }
    }
}

// Each row offers a winner along with lower-ranked sources where the order matters: CUPS_SERVER,
// the user's file, the system's file, the two socket paths, then localhost. A file without an
// active ServerName passes the choice on, while within one file the last ServerName wins. The
// keyword's case and the blanks around it don't count.
TEST(CupsServer, ChoiceOrder) {
    const std::string home_conf = "/home/kasir/.cups/client.conf";
    const std::string etc_conf = "/etc/cups/client.conf";
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        std::map<std::string, std::string> files;
        std::set<std::string> sockets;
        const char* chosen;  // its name()
    } cases[] = {
        {"CUPS_SERVER first", {{"CUPS_SERVER", "/tmp/s.sock"}, {"HOME", "/home/kasir"}},
         {{home_conf, "ServerName printhost\n"}}, {"/run/cups/cups.sock"}, "/tmp/s.sock"},
        {"an empty CUPS_SERVER is not set", {{"CUPS_SERVER", ""}, {"HOME", "/home/kasir"}},
         {{home_conf, "ServerName printhost\n"}}, {}, "printhost:631"},
        {"the user's client.conf before the system's", {{"HOME", "/home/kasir"}},
         {{home_conf, "# a comment\n  servername   printhost:8631  \n"}, {etc_conf, "ServerName other\n"}}, {},
         "printhost:8631"},
        {"the system's when the user's names none", {{"HOME", "/home/kasir"}},
         {{home_conf, "Encryption Never\n# ServerName commented\n"}, {etc_conf, "ServerName /var/spool/s.sock\n"}},
         {"/run/cups/cups.sock"}, "/var/spool/s.sock"},
        {"the last ServerName of a file", {}, {{etc_conf, "ServerName one\nServerName two\n"}}, {}, "two:631"},
        {"the local socket", {{"HOME", "/home/kasir"}}, {}, {"/run/cups/cups.sock", "/var/run/cups/cups.sock"},
         "/run/cups/cups.sock"},
        {"the older socket path", {}, {}, {"/var/run/cups/cups.sock"}, "/var/run/cups/cups.sock"},
        {"nothing: localhost", {}, {}, {}, "localhost:631"},
    };
    for (const auto& c : cases) {
        // The maps stand in for the environment, files and sockets, so the machine's own CUPS
        // setup cannot change the outcome.
        CupsServerSources sources{
            [&](const std::string& variable) -> std::optional<std::string> {
                auto it = c.environment.find(variable);
                // An empty variable is returned as an empty string, not as missing;
                // choose_cups_server() itself has to treat it as unset.
                return it == c.environment.end() ? std::nullopt : std::optional<std::string>(it->second);
            },
            [&](const std::string& path) -> std::optional<std::string> {
                auto it = c.files.find(path);
                return it == c.files.end() ? std::nullopt : std::optional<std::string>(it->second);
            },
            [&](const std::string& path) { return c.sockets.count(path) > 0; },
        };
        // name() gives the path for a socket and host:port otherwise, so one string tells both
        // what was chosen and its port.
        EXPECT_EQ(choose_cups_server(sources).name(), c.chosen) << c.what;
    }
}

}  // namespace
}  // namespace nt
