#pragma once
#include <string>

namespace nt {

// Where a printer the station drives itself is: "socket://HOST[:PORT]"
// (raw TCP, port 9100 when none), "usb:/dev/usb/lpN" (the Linux USB
// printer class), "serial:DEVICE[?baud=N]" (/dev/ttyS0, or COMn).
struct DirectUri {
    enum class Kind { Socket, Usb, Serial };
    Kind kind = Kind::Socket;
    std::string host;  // socket: a name or an address, without brackets
    int port = 9100;
    std::string device;  // usb, serial: as written ("COM3" stays "COM3")
    int baud = 9600;     // serial
    std::string text;    // the whole URI as written

    // "192.168.1.50:9100", "/dev/usb/lp0": for messages.
    std::string where() const;
};

// The URI, or std::invalid_argument saying what is wrong with it and the forms it may take.
DirectUri parse_direct_uri(const std::string& text);

}  // namespace nt
