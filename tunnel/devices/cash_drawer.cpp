/*
 * Turns the drawer command of the settings into bytes and sends them to the configured port.
 * parse_drawer_command checks the syntax and stores the numbers, while DrawerCommand::bytes checks
 * their range later, so the two kinds of error can be treated differently. A malformed command
 * throws whatever the port; a value out of range throws on the printer port but gives an empty
 * result on a device port.
 */
#include "tunnel/devices/cash_drawer.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "tunnel/devices/device_port.h"

namespace nt {
namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

long long field_value(std::string_view command, std::string_view field, size_t number) {
    long long value = 0;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    // from_chars takes no plus sign, so "+27" is read from the 2 onwards.
    if (first != last && *first == '+') ++first;  // the sign the usual conversions allow
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Far outside a byte: reported as such when the byte is produced.
        return field.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    // Rejects a lone "+", and through end != last a number with something after it, such as "27x".
    if (first == last || ec != std::errc{} || end != last) {
        throw DrawerCommandError("Drawer command " + quoted(command) + ": field " + std::to_string(number) + " (" +
                                 quoted(field) + ") is not a number");
    }
    return value;
}

// A number after COM or LPT (any case, as device names are), 1 or more.
std::optional<unsigned long> port_number(std::string_view port, std::string_view prefix) {
    // Returning here for a bare "COM" also guarantees that digits has a first character below.
    if (port.size() <= prefix.size()) return std::nullopt;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(port[i])) != prefix[i]) return std::nullopt;
    }
    std::string_view digits = port.substr(prefix.size());
    unsigned long n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc{} || end != digits.data() + digits.size() || n == 0 || digits.front() == '+') {
        return std::nullopt;
    }
    return n;
}

}  // namespace

DrawerCommand parse_drawer_command(std::string_view text) {
    DrawerCommand command;
    command.text = std::string(text);
    std::array<std::string, 5> fields;
    for (char c : text) {
        if (c == ',') {
            ++command.commas;
        } else if (command.commas >= fields.size()) {
            // Only a character after the fifth comma throws: "1,2,3,4,5," passes with commas at 5,
            // and bytes() then yields nothing.
            throw DrawerCommandError("Drawer command " + quoted(text) + " has more than five values");
        } else {
            fields[command.commas] += c;
        }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].empty()) command.fields[i] = field_value(text, fields[i], i + 1);
    }
    // bytes() dereferences these fields unchecked and relies on this test. An empty text has no
    // comma but still one field, so it fails here as value 1.
    if (command.commas <= 4) {
        for (size_t i = 0; i <= command.commas; ++i) {
            if (!command.fields[i]) {
                throw DrawerCommandError("Drawer command " + quoted(text) + ": value " + std::to_string(i + 1) +
                                         " is empty");
            }
        }
    }
    return command;
}

std::string DrawerCommand::bytes() const {
    std::string out;
    if (commas > 4) return out;
    for (size_t i = 0; i <= commas; ++i) {
        long long value = *fields[i];
        if (value < 0 || value > 255) {
            throw DrawerCommandError("Drawer command " + quoted(text) + ": value " + std::to_string(i + 1) +
                                     " is outside 0 to 255");
        }
        out += static_cast<char>(value);
    }
    return out;
}

std::string device_port_path(std::string_view port) {
    // A name without a valid port number, such as "COM0", matches neither prefix and is taken as a
    // path.
    if (auto n = port_number(port, "COM")) return serial_port_device(*n);
    if (auto n = port_number(port, "LPT")) return parallel_port_device(*n);
    return std::string(port);
}

std::string open_cash_drawer(const DeviceSettings& settings, const PrintDrawerKick& print) {
    // Parsed before the port is looked at, so a malformed command throws even when the port is
    // "Def TMU".
    DrawerCommand command = parse_drawer_command(settings.drawer_command);
    const std::string& port = settings.drawer_command_port;
    if (port == kDrawerPortNone) return "";
    if (port == kDrawerPortPrinter) {
        // An out-of-range value throws here, before any job exists.
        print(command.bytes());
        return "";
    }
    std::string bytes;
    try {
        bytes = command.bytes();
    } catch (...) {
        // A device port swallows every error, a bad value included.
        return "";
    }
    // With more than four commas bytes is empty, and the line end is left off as well.
    return write_to_device_port(port, bytes, command.commas <= 4);
}

}  // namespace nt
