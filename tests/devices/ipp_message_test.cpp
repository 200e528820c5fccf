// The IPP message bytes against encodings worked out by hand from the
// protocol's encoding rules: a request, a many-group answer, and answers
// cut short or with lengths that overrun the message.
#include "tunnel/devices/ipp_message.h"

#include <gtest/gtest.h>

#include <string>

#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

using namespace std::string_literals;

// name-length, name, value-length, value
std::string field(const std::string& name, const std::string& value) {
    // High byte first, as IPP sends its integers: 12 gives 00 0C. Only 16 bits are kept, so names
    // and values passed to field() must stay within 65535 bytes.
    auto u16 = [](size_t n) { return std::string{static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)}; };
    return u16(name.size()) + name + u16(value.size()) + value;
}

// The request sets neither charset nor language, so the encoder must add both itself, ahead of the
// caller's own attributes.
TEST(IppMessage, RequestIsVersion11WithCharsetLanguageAndMultiValueAttributes) {
    ipp::Request request;
    request.operation = ipp::CupsGetPrinters;
    request.request_id = 7;
    request.operation_attributes = {{ipp::Keyword, "requested-attributes", {"printer-name", "printer-type"}}};
    // The literals are split after the lengths because a hex escape takes in every hex digit that
    // follows: \x12 joined to "attributes-charset" would swallow the a. The closing s suffix
    // covers the whole joined literal and keeps its zero bytes, where a plain C string would end
    // at the first one.
    const std::string expected =
        "\x01\x01"          // version 1.1
        "\x40\x02"          // CUPS-Get-Printers
        "\x00\x00\x00\x07"  // request id
        "\x01"              // operation attributes
        "\x47\x00\x12" "attributes-charset" "\x00\x05" "utf-8"
        "\x48\x00\x1b" "attributes-natural-language" "\x00\x02" "en"
        "\x44\x00\x14" "requested-attributes" "\x00\x0c" "printer-name"
        "\x44\x00\x00" "\x00\x0c" "printer-type"  // a further value: no name
        "\x03"                                   // end of attributes
        "DOC\x00"s;
    // The document follows the end tag as it is, with no length before it; its own trailing zero
    // byte has to survive as well.
    EXPECT_EQ(ipp::encode_request(request, "DOC\x00"s), expected);
}

TEST(IppMessage, RequestRefusesAValueLongerThanItsLengthField) {
    ipp::Request request;
    // A length field has two bytes and holds at most 65535. Cut to 16 bits, 70000 would become
    // 4464 and the rest of the value would be read as further attributes, so the encoder has to
    // throw.
    request.operation_attributes = {{ipp::Uri, "printer-uri", {std::string(70000, 'a')}}};
    EXPECT_THROW(ipp::encode_request(request), PrinterError);
}

// The suffix on \x47 covers all the literals before it, which keeps the zeros of the status and
// request id. The printer-state value needs its own suffix, or it would be empty. The field with
// an empty name carries a second value for printer-state-reasons.
const std::string kAnswer =
    "\x02\x00"          // version 2.0: still read
    "\x00\x00"          // successful-ok
    "\x00\x00\x01\x02"  // request id 258
    "\x01"              // operation attributes
    "\x47"s + field("attributes-charset", "utf-8") +
    "\x41" + field("status-message", "successful-ok") +
    "\x04"              // first printer
    "\x42" + field("printer-name", "kitchen") +
    "\x23" + field("printer-state", "\x00\x00\x00\x03"s) +
    "\x44" + field("printer-state-reasons", "none") +
    "\x44" + field("", "paused") +
    "\x04"              // second printer
    "\x42" + field("printer-name", "receipt") +
    "\x03"
    "trailing data is the document's";

TEST(IppMessage, AnswerWithSeveralGroupsAndAMultiValueAttribute) {
    const ipp::Response answer = ipp::decode_response(kAnswer);
    EXPECT_TRUE(answer.successful());
    EXPECT_EQ(answer.request_id, 258u);
    // One operation group and two printer groups: a repeated group tag starts a new group, even
    // when it equals the one before, so that the two printers stay apart.
    ASSERT_EQ(answer.groups.size(), 3u);
    EXPECT_EQ(answer.groups[0].tag, ipp::OperationGroup);
    EXPECT_EQ(answer.status_message(), "successful-ok");

    const ipp::Group& first = answer.groups[1];
    EXPECT_EQ(first.tag, ipp::PrinterGroup);
    ASSERT_EQ(first.attributes.size(), 3u);
    EXPECT_EQ(first.attributes[0].name, "printer-name");
    EXPECT_EQ(first.attributes[0].values, std::vector<std::string>{"kitchen"});
    EXPECT_EQ(first.attributes[1].tag, ipp::Enum);
    // Values stay raw bytes whatever their tag; the enum 3 is four bytes, high byte first, and
    // turning it into a number is left to the caller.
    EXPECT_EQ(first.attributes[1].values, std::vector<std::string>{"\x00\x00\x00\x03"s});
    EXPECT_EQ(first.attributes[2].values, (std::vector<std::string>{"none", "paused"}));

    EXPECT_EQ(answer.groups[2].attributes.at(0).values, std::vector<std::string>{"receipt"});
    // Two groups carry this name and the first one wins, so "receipt" is not returned. A group
    // that is absent gives an empty string instead of an error.
    EXPECT_EQ(answer.first_value(ipp::PrinterGroup, "printer-name"), "kitchen");
    EXPECT_EQ(answer.first_value(ipp::JobGroup, "printer-name"), "");
}

TEST(IppMessage, ErrorStatusIsReadWithItsMessage) {
    // An error status is no decoding error: the answer comes back whole, so that the caller can
    // read both the code and the printer's message.
    const ipp::Response answer = ipp::decode_response("\x01\x01\x04\x06\x00\x00\x00\x01\x01"
                                                      "\x41"s + field("status-message", "The printer does not exist.") +
                                                      "\x03");
    EXPECT_FALSE(answer.successful());
    EXPECT_EQ(answer.status, 0x0406);
    EXPECT_EQ(answer.status_message(), "The printer does not exist.");
}

TEST(IppMessage, MalformedAnswersAreAPrinterErrorNeverACrash) {
    // Eight bytes that are valid by themselves: version 1.1, status 0 and request id 1. Cases
    // built on it can therefore fail only in what follows.
    const std::string head = "\x01\x01\x00\x00\x00\x00\x00\x01"s;
    // The overrunning lengths claim more than is left: a name of 32 with 12 bytes there, a value
    // of 8 with 5, a value of 65535 with 100. The decoder must compare each length with the
    // remaining bytes before it takes them.
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"empty", "", "cut short in the version"},
        {"version only", "\x01\x01", "cut short in the status"},
        {"status cut short", "\x01\x01\x00"s, "cut short in the status"},
        {"request id cut short", "\x01\x01\x00\x00\x00\x00"s, "cut short in the request id"},
        {"no end of attributes", head, "cut short in the attributes"},
        {"group without end", head + "\x04" "\x42" + field("printer-name", "kitchen"), "cut short in the attributes"},
        {"name length past the end", head + "\x04\x42\x00\x20printer-name"s, "cut short in an attribute name "},
        {"name length cut short", head + "\x04\x42\x00"s, "cut short in an attribute name length"},
        {"value length past the end", head + "\x04\x42\x00\x0cprinter-name\x00\x08kitch"s, "cut short in an attribute value "},
        {"value length at its largest", head + "\x04\x42\x00\x0cprinter-name\xff\xff"s + std::string(100, 'a'),
         "cut short in an attribute value "},
        {"value length cut short", head + "\x04\x42\x00\x0cprinter-name\x00"s, "cut short in an attribute value length"},
        {"attribute before any group", head + "\x42" + field("printer-name", "kitchen") + "\x03", "outside any group"},
        {"additional value first in its group", head + "\x04\x44" + field("", "paused") + "\x03", "without an attribute"},
        {"reserved tag", head + "\x00\x03"s, "reserved tag"},
        {"unknown version", "\x03\x00\x00\x00\x00\x00\x00\x01\x03"s, "version 3"},
    };
    for (const auto& c : cases) {
        try {
            ipp::decode_response(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const PrinterError& e) {
            // Only a part of the message is compared, enough to show that decoding stopped at the
            // intended field and not at some other fault.
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace nt
