#include "tunnel/devices/direct_uri.h"

#include <stdexcept>

namespace nt {
namespace {

constexpr const char* kForms = "socket://HOST[:PORT], usb:/dev/usb/lpN or serial:DEVICE[?baud=N]";

[[noreturn]] void refuse(const std::string& text, const std::string& why) {
    throw std::invalid_argument("\"" + text + "\" is not a printer address: " + why + "; the forms are " + kForms);
}

// Digits alone, 1 to `largest`; -1 otherwise.
long number(const std::string& digits, long largest) {
    if (digits.empty() || digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    const long n = std::stol(digits);
    return n >= 1 && n <= largest ? n : -1;
}

bool standard_baud(long baud) {
    for (long b : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        if (b == baud) return true;
    return false;
}

}  // namespace

std::string DirectUri::where() const {
    if (kind != Kind::Socket) return device;
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

DirectUri parse_direct_uri(const std::string& text) {
    DirectUri uri;
    uri.text = text;
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) refuse(text, "it holds a space or a control character");
    if (text.rfind("socket://", 0) == 0) {
        std::string rest = text.substr(9);
        if (!rest.empty() && rest.back() == '/') rest.pop_back();
        if (rest.find_first_of("/?#@") != std::string::npos) refuse(text, "a socket address is a host and a port alone");
        std::string port;
        if (rest.starts_with("[")) {
            const size_t close = rest.find(']');
            if (close == std::string::npos) refuse(text, "the \"[\" of an IPv6 address is not closed");
            uri.host = rest.substr(1, close - 1);
            const std::string after = rest.substr(close + 1);
            if (!after.empty() && after[0] != ':') refuse(text, "only \":PORT\" may follow the address");
            if (!after.empty()) port = after.substr(1);
            if (after == ":") refuse(text, "the port is empty");
        } else {
            const size_t colon = rest.find(':');
            uri.host = rest.substr(0, colon);
            if (colon != std::string::npos) {
                port = rest.substr(colon + 1);
                if (port.empty()) refuse(text, "the port is empty");
            }
        }
        if (uri.host.empty()) refuse(text, "the host is missing");
        if (!port.empty()) {
            const long n = number(port, 65535);
            if (n < 0) refuse(text, "the port \"" + port + "\" is not a number from 1 to 65535");
            uri.port = static_cast<int>(n);
        }
        uri.kind = DirectUri::Kind::Socket;
        return uri;
    }
    if (text.rfind("usb:", 0) == 0) {
        uri.kind = DirectUri::Kind::Usb;
        uri.device = text.substr(4);
        if (!uri.device.starts_with("/dev/") || uri.device.size() == 5)
            refuse(text, "a USB printer is its device, such as usb:/dev/usb/lp0");
        return uri;
    }
    if (text.rfind("serial:", 0) == 0) {
        uri.kind = DirectUri::Kind::Serial;
        std::string rest = text.substr(7);
        const size_t query = rest.find('?');
        if (query != std::string::npos) {
            const std::string option = rest.substr(query + 1);
            rest.resize(query);
            if (!option.starts_with("baud=")) refuse(text, "the only option of a serial port is baud=N");
            const long baud = number(option.substr(5), 4000000);
            if (!standard_baud(baud))
                refuse(text, "the baud rate must be one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200");
            uri.baud = static_cast<int>(baud);
        }
        if (rest.empty()) refuse(text, "the serial device is missing");
        uri.device = rest;
        return uri;
    }
    refuse(text, "it begins with none of socket://, usb: or serial:");
}

}  // namespace nt
