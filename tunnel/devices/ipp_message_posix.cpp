/*
 * Converts between IPP's binary form and the Request and Response structs. Both directions share
 * one layout for a value: a tag byte, a 16-bit name length, the name, a 16-bit value length, the
 * value, with numbers big-endian. An empty name marks a further value of the attribute before it;
 * put_attribute writes that and decode_response folds it back into one Attribute. Encoding appends
 * to a string, while decoding moves a Reader forward once and throws at the first thing that does
 * not fit.
 */
#include "tunnel/devices/ipp_message.h"

#include <limits>

#include "tunnel/devices/printer_spooler.h"

namespace nt::ipp {
namespace {

// High byte first: 0x0102 becomes 01 02. Anything above 16 bits is dropped, so lengths must be
// checked before.
void put16(std::string& out, size_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

void put_value(std::string& out, uint8_t tag, std::string_view name, std::string_view value) {
    // The length fields have 16 bits, so 65535 bytes is the most they can state. A longer text
    // would get a wrong length, and the receiver would lose its place in the message.
    if (name.size() > std::numeric_limits<uint16_t>::max() || value.size() > std::numeric_limits<uint16_t>::max()) {
        throw PrinterError("A print request attribute is too long: " + std::string(name.substr(0, 64)));
    }
    out += static_cast<char>(tag);
    put16(out, name.size());
    out += name;
    put16(out, value.size());
    out += value;
}

void put_attribute(std::string& out, const Attribute& attribute) {
    // An attribute without values writes nothing, not even its name.
    for (size_t i = 0; i < attribute.values.size(); ++i) {
        // Further values of the same attribute carry an empty name.
        put_value(out, attribute.tag, i == 0 ? std::string_view(attribute.name) : std::string_view(),
                  attribute.values[i]);
    }
}

[[noreturn]] void malformed(const std::string& what) {
    throw PrinterError("The print spooler sent a malformed answer (" + what + ")");
}

// Reads the message front to back; every read is checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    uint8_t byte(const char* what) { return static_cast<uint8_t>(take(1, what)[0]); }
    uint16_t u16(const char* what) {
        std::string_view b = take(2, what);
        // char may be signed; going through uint8_t keeps a byte such as 0xFF from turning
        // negative and spoiling the high bits.
        return static_cast<uint16_t>((static_cast<uint8_t>(b[0]) << 8) | static_cast<uint8_t>(b[1]));
    }
    uint32_t u32(const char* what) {
        // Read in a statement of its own, because C++ does not fix which operand of | is evaluated
        // first.
        uint32_t high = u16(what);
        return (high << 16) | u16(what);
    }
    std::string_view take(size_t n, const char* what) {
        // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + n might.
        if (n > bytes_.size() - at_) {
            malformed("cut short in " + std::string(what) + " at byte " + std::to_string(at_));
        }
        // A view into the message, not a copy; it is good only as long as the caller's bytes are.
        std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace

std::string Response::first_value(uint8_t group_tag, std::string_view name) const {
    for (const Group& group : groups) {
        if (group.tag != group_tag) continue;
        for (const Attribute& attribute : group.attributes) {
            if (attribute.name == name && !attribute.values.empty()) return attribute.values.front();
        }
    }
    return "";
}

std::string encode_request(const Request& request, std::string_view document) {
    std::string out;
    out += '\x01';  // version 1.1
    out += '\x01';
    put16(out, request.operation);
    put32(out, request.request_id);
    // Opens the group that holds all attributes of the request; no other group is written.
    out += static_cast<char>(OperationGroup);
    put_value(out, Charset, "attributes-charset", "utf-8");
    put_value(out, NaturalLanguage, "attributes-natural-language", "en");
    for (const Attribute& attribute : request.operation_attributes) put_attribute(out, attribute);
    // Needed even without a document: it tells the receiver where attributes stop and raw data
    // starts.
    out += static_cast<char>(EndOfAttributes);
    out += document;
    return out;
}

Response decode_response(std::string_view bytes) {
    Reader in(bytes);
    Response response;
    const uint8_t major = in.byte("the version");
    // The minor version is read only to step over it; the major one decides.
    in.byte("the version");
    if (major != 1 && major != 2) malformed("version " + std::to_string(major));
    response.status = in.u16("the status");
    response.request_id = in.u32("the request id");
    for (;;) {
        // A message that ends without the end tag fails here, in byte().
        const uint8_t tag = in.byte("the attributes");
        if (tag == EndOfAttributes) break;
        // Tags below 0x10 delimit groups, those from 0x10 up start a value: 0x04 opens a printer
        // group, 0x44 is a keyword.
        if (tag >= 0x10) {
            if (response.groups.empty()) malformed("an attribute outside any group");
            Group& group = response.groups.back();
            const uint16_t name_length = in.u16("an attribute name length");
            std::string_view name = in.take(name_length, "an attribute name");
            const uint16_t value_length = in.u16("an attribute value length");
            std::string_view value = in.take(value_length, "an attribute value");
            if (!name.empty()) {
                // Copies name and value, so the response does not depend on the message bytes
                // afterwards.
                group.attributes.push_back(Attribute{tag, std::string(name), {std::string(value)}});
            } else if (group.attributes.empty()) {
                malformed("an additional value without an attribute");
            } else {
                // A further value (or a collection member) of the attribute before.
                group.attributes.back().values.emplace_back(value);
            }
        } else if (tag == 0x00) {
            malformed("a reserved tag");
        } else {
            // Groups with the same tag are not merged: two printers sent as two 0x04 groups stay
            // two entries, in the order received.
            response.groups.push_back(Group{tag, {}});
        }
    }
    return response;
}

}  // namespace nt::ipp
