// The addresses of the printers the station drives itself.
#include "tunnel/devices/direct_uri.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace nt;
using Kind = DirectUri::Kind;

// A part an address does not give keeps its default even where its kind has no use for it: a
// serial port still reports port 9100, and a socket baud 9600. Each row therefore compares all the
// fields, so a value put into another kind's field is caught.
TEST(DirectUri, ReadsEachFormWithItsDefaults) {
    struct Case {
        std::string text;
        Kind kind;
        std::string host;
        int port;
        std::string device;
        int baud;
        std::string where;
    };
    const Case cases[] = {
        {"socket://192.168.1.50", Kind::Socket, "192.168.1.50", 9100, "", 9600, "192.168.1.50:9100"},
        {"socket://printer.local:9101/", Kind::Socket, "printer.local", 9101, "", 9600, "printer.local:9101"},
        {"socket://[fe80::1]:6001", Kind::Socket, "fe80::1", 6001, "", 9600, "[fe80::1]:6001"},
        {"socket://[::1]", Kind::Socket, "::1", 9100, "", 9600, "[::1]:9100"},
        {"usb:/dev/usb/lp0", Kind::Usb, "", 9100, "/dev/usb/lp0", 9600, "/dev/usb/lp0"},
        {"serial:/dev/ttyS0", Kind::Serial, "", 9100, "/dev/ttyS0", 9600, "/dev/ttyS0"},
        {"serial:COM3?baud=19200", Kind::Serial, "", 9100, "COM3", 19200, "COM3"},
        {"serial:/dev/ttyUSB0?baud=115200", Kind::Serial, "", 9100, "/dev/ttyUSB0", 115200, "/dev/ttyUSB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DirectUri uri = parse_direct_uri(c.text);
        EXPECT_EQ(uri.kind, c.kind);
        EXPECT_EQ(uri.host, c.host);
        EXPECT_EQ(uri.port, c.port);
        EXPECT_EQ(uri.device, c.device);
        EXPECT_EQ(uri.baud, c.baud);
        // The host is held without IPv6 brackets and where() puts them back, as the address's own
        // colons would otherwise run into the port's: fe80::1 with 6001 gives [fe80::1]:6001.
        EXPECT_EQ(uri.where(), c.where);
        EXPECT_EQ(uri.text, c.text);
    }
}

TEST(DirectUri, RefusesWhatDoesNotParseAndSaysWhy) {
    struct Case {
        std::string text;
        std::string why;
    };
    // Ports 0 and 65536 lie just outside the two ends of the range, and 91x0 shows that leading
    // digits are not enough. Baud 9601 is refused because the rate is checked against a list, not
    // a range.
    const Case cases[] = {
        {"", "begins with none of"},
        {"ipp://192.168.1.50/", "begins with none of"},
        {"192.168.1.50:9100", "begins with none of"},
        {"socket://", "the host is missing"},
        {"socket://:9100", "the host is missing"},
        {"socket://host:", "the port is empty"},
        {"socket://host:0", "not a number from 1 to 65535"},
        {"socket://host:65536", "not a number from 1 to 65535"},
        {"socket://host:91x0", "not a number from 1 to 65535"},
        {"socket://host:9100/queue", "a host and a port alone"},
        {"socket://user@host", "a host and a port alone"},
        {"socket://[::1", "is not closed"},
        {"socket://[::1]9100", "only \":PORT\" may follow"},
        {"socket://host name", "a space or a control character"},
        {"usb:", "usb:/dev/usb/lp0"},
        {"usb:lp0", "usb:/dev/usb/lp0"},
        {"usb:/dev/", "usb:/dev/usb/lp0"},
        {"serial:", "the serial device is missing"},
        {"serial:?baud=9600", "the serial device is missing"},
        {"serial:/dev/ttyS0?baud=9601", "the baud rate must be one of"},
        {"serial:/dev/ttyS0?baud=", "the baud rate must be one of"},
        {"serial:/dev/ttyS0?parity=even", "the only option of a serial port is baud=N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_direct_uri(c.text);
            // Reached only when the address was accepted; without this line such a row would pass.
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& e) {
            const std::string said = e.what();
            EXPECT_NE(said.find("\"" + c.text + "\" is not a printer address: "), std::string::npos) << said;
            // The usb rows look for lp0, which the closing list of forms (lpN) does not contain,
            // so only the reason itself can match.
            EXPECT_NE(said.find(c.why), std::string::npos) << said;
            EXPECT_NE(said.find("socket://HOST[:PORT], usb:/dev/usb/lpN or serial:DEVICE[?baud=N]"), std::string::npos)
                << said;
        }
    }
}
