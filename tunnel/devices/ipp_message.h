#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nt::ipp {

// The few operations, groups and value types the spooler speaks.
enum Operation : uint16_t {
    PrintJob = 0x0002,
    CupsGetDefault = 0x4001,
    CupsGetPrinters = 0x4002,
};

enum GroupTag : uint8_t {
    OperationGroup = 0x01,
    JobGroup = 0x02,
    EndOfAttributes = 0x03,
    PrinterGroup = 0x04,
    UnsupportedGroup = 0x05,
};

enum ValueTag : uint8_t {
    Integer = 0x21,
    Boolean = 0x22,
    Enum = 0x23,
    TextWithoutLanguage = 0x41,
    NameWithoutLanguage = 0x42,
    Keyword = 0x44,
    Uri = 0x45,
    Charset = 0x47,
    NaturalLanguage = 0x48,
    MimeMediaType = 0x49,
};

// An attribute with one or more values, each kept as its encoded bytes
// (text as it is, integers as four big-endian bytes).
struct Attribute {
    uint8_t tag = 0;  // the value tag of the first value
    std::string name;
    std::vector<std::string> values;
};

struct Group {
    uint8_t tag = 0;
    std::vector<Attribute> attributes;
};

struct Request {
    uint16_t operation = 0;
    uint32_t request_id = 1;
    // The operation group starts with attributes-charset (utf-8) and
    // attributes-natural-language (en), which every request must carry.
    std::vector<Attribute> operation_attributes;
};

struct Response {
    uint16_t status = 0;
    uint32_t request_id = 0;
    std::vector<Group> groups;

    bool successful() const { return status <= 0x00FF; }
    // The first value of the first attribute of that name in a group of
    // that tag; "" when there is none.
    std::string first_value(uint8_t group_tag, std::string_view name) const;
    // The scheduler's own words on the status, from the operation group.
    std::string status_message() const { return first_value(OperationGroup, "status-message"); }
};

// Version 1.1 message bytes; `document` follows the end of the attributes.
std::string encode_request(const Request& request, std::string_view document = {});

// Reads a version 1.x or 2.x answer. A short, overlong or otherwise
// malformed message throws PrinterError; data after the attributes is
// ignored.
Response decode_response(std::string_view bytes);

}  // namespace nt::ipp
