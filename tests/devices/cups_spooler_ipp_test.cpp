// The spooler's side of the conversation with the scheduler, against a
// stand-in that answers what a test wants: the bytes of its requests, and
// how each kind of refusal comes back to the caller.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/devices/fake_scheduler.h"
#include "tunnel/devices/cups_spooler.h"

namespace nt {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;

// High byte first, as IPP sends its numbers: 18, the length of "attributes-charset", becomes 00
// 12. The braces build a string of exactly two characters, so a zero byte is kept.
std::string u16(size_t n) { return std::string{static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)}; }

// One IPP attribute: the tag, then name and value, each behind its two-byte length. "printer-name"
// with the value "bar" takes 1 + 2 + 12 + 2 + 3 = 20 bytes.
std::string field(char tag, const std::string& name, const std::string& value) {
    return tag + u16(name.size()) + name + u16(value.size()) + value;
}

// The length is counted from the body, which may hold NUL bytes.
std::string http_ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// An IPP answer: status, the operation group (with a status-message when
// given) and one printer group a name.
std::string ipp_answer(uint16_t status, const std::string& message = "", const std::vector<std::string>& printers = {}) {
    // Version 1.1, the status, request id 1 in four bytes, then the tag that opens the operation
    // group. The s suffix matters: as a plain literal the id would end at its first zero byte.
    std::string bytes = "\x01\x01" + u16(status) + "\x00\x00\x00\x01\x01"s + field('\x47', "attributes-charset", "utf-8");
    // Left out when empty, so that a test can see the spooler's own words for a status.
    if (!message.empty()) bytes += field('\x41', "status-message", message);
    for (const auto& name : printers) bytes += "\x04" + field('\x42', "printer-name", name);
    return http_ok(bytes + "\x03");
}

// Looked up by effective user id, so variables such as USER have no say in the expected name.
std::string login_name() { return getpwuid(geteuid())->pw_name; }

// Splits at the first blank line, which the request must contain; the same four bytes later in a
// receipt do no harm.
std::string body_of(const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); }

class CupsSpoolerIpp : public ::testing::Test {
protected:
    // The answers are used up in order, one a request: nullopt stays silent and an empty string
    // closes the connection. Call this before the spooler's first request, and keep the result
    // alive while the spooler talks to it.
    std::unique_ptr<test::FakeScheduler> scheduler(std::vector<std::optional<std::string>> answers) {
        auto fake = std::make_unique<test::FakeScheduler>(std::move(answers));
        setenv("CUPS_SERVER", fake->socket_path().c_str(), 1);
        return fake;
    }
};

TEST_F(CupsSpoolerIpp, OneJobIsOnePrintJobRequestAndAnEmptyOrAbortedJobSendsNothing) {
    auto fake = scheduler({ipp_answer(0, "", {"Kasir 1"}), ipp_answer(0)});
    CupsSpooler spooler(5s);
    // Differs in case from the scheduler's "Kasir 1"; the request below must carry the scheduler's
    // spelling.
    spooler.select("kasir 1");
    spooler.begin_raw_job();
    spooler.end_job();
    spooler.begin_raw_job();
    spooler.write("lost");
    spooler.abort_job();
    spooler.begin_raw_job();
    spooler.write("\x1b@");
    spooler.write("TOKO\x00\r\n"s);
    spooler.end_job();

    const auto requests = fake->requests();
    // One request to look up the printer and one for the last job; the empty and the aborted job
    // add none.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(body_of(requests[0]),
              "\x01\x01\x40\x02\x00\x00\x00\x01\x01"s + field('\x47', "attributes-charset", "utf-8") +
                  field('\x48', "attributes-natural-language", "en") +
                  field('\x42', "requesting-user-name", login_name()) +
                  field('\x44', "requested-attributes", "printer-name") + "\x03");
    // Content-Length is compared with the body that arrived, and the blank in the queue name must
    // be escaped as %20.
    EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n\r\n") + 4),
              "POST /printers/Kasir%201 HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/ipp\r\n"
              "Content-Length: " + std::to_string(body_of(requests[1]).size()) + "\r\nConnection: close\r\n\r\n");
    // Both writes arrive joined, straight after the 0x03 that ends the attributes. The document
    // has no length of its own, so its NUL must survive and Content-Length marks its end.
    EXPECT_EQ(body_of(requests[1]),
              "\x01\x01\x00\x02\x00\x00\x00\x01\x01"s + field('\x47', "attributes-charset", "utf-8") +
                  field('\x48', "attributes-natural-language", "en") +
                  field('\x45', "printer-uri", "ipp://localhost/printers/Kasir%201") +
                  field('\x42', "requesting-user-name", login_name()) +
                  field('\x49', "document-format", "application/vnd.cups-raw") + "\x03\x1b@TOKO\x00\r\n"s);
}

// "Not now" keeps the receipt for another try; anything else is an error
// naming the printer, in the scheduler's words where it gave some.
TEST_F(CupsSpoolerIpp, RefusalsPassOrFailByTheirKind) {
    // The class of a status does not decide its kind: 0x0404 passes but 0x0406 fails, and 0x0505
    // passes but 0x0506 fails. The malformed row announces a name of 0x40, or 64, bytes and then
    // ends.
    const struct {
        const char* what;
        std::optional<std::string> answer;
        bool passing;
        const char* said;
    } cases[] = {
        {"job limit", ipp_answer(0x0404, "Too many active jobs."), true, "Too many active jobs."},
        {"service unavailable", ipp_answer(0x0502), true, "service unavailable"},
        {"temporary error", ipp_answer(0x0505, "Try later"), true, "Try later"},
        {"busy", ipp_answer(0x0507), true, "busy"},
        {"HTTP 503", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n", true, "HTTP 503"},
        {"silence", std::nullopt, true, "did not answer"},
        {"closed without answer", "", true, "closed the connection"},
        {"queue gone", ipp_answer(0x0406, "The printer or class does not exist."), false, "does not exist"},
        {"not accepting jobs", ipp_answer(0x0506), false, "not accepting jobs"},
        {"unknown status", ipp_answer(0x0BAD), false, "0x0BAD"},
        {"login wanted", "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n", false, "asks for a login"},
        {"refused", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", false, "refuses"},
        {"encryption wanted", "HTTP/1.1 426 Upgrade Required\r\nContent-Length: 0\r\n\r\n", false, "encrypted"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, "HTTP 404"},
        {"malformed", http_ok("\x01\x01\x00\x00\x00\x00\x00\x01\x01\x47\x00\x40"s), false, "malformed"},
    };
    for (const auto& c : cases) {
        // The first answer serves select(), so the one under test meets the print job.
        auto fake = scheduler({ipp_answer(0, "", {"Kasir 1"}), c.answer});
        // Short, because the silent row has to wait it out.
        CupsSpooler spooler(500ms);
        spooler.select("Kasir 1");
        try {
            RawJob job(spooler);
            job.write("x");
            job.end();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SpoolerUnavailable& e) {
            EXPECT_TRUE(c.passing) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        } catch (const PrinterError& e) {
            EXPECT_FALSE(c.passing) << c.what << ": " << e.what();
            // A lasting error must name the printer as well as give the reason.
            EXPECT_NE(std::string(e.what()).find("Cannot print on \"Kasir 1\": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
}

// Five calls take the five answers in turn. Status 0x0406, an error for a print job, here means an
// empty list or no default, whereas the HTTP refusal at the end must throw and not pass for "no
// printers".
TEST_F(CupsSpoolerIpp, PrintersInTheSchedulersOrderAndItsDefault) {
    auto fake = scheduler({ipp_answer(0, "", {"receipt", "kitchen", "BAR-CLASS"}), ipp_answer(0x0406),
                           ipp_answer(0, "", {"kitchen"}), ipp_answer(0x0406),
                           "HTTP/1.1 426 Upgrade Required\r\nContent-Length: 0\r\n\r\n"});
    CupsSpooler spooler(5s);
    EXPECT_EQ(spooler.printers(), (std::vector<std::string>{"receipt", "kitchen", "BAR-CLASS"}));
    EXPECT_EQ(spooler.printers(), std::vector<std::string>{});  // "not found": no printers
    EXPECT_EQ(spooler.default_printer(), "kitchen");
    EXPECT_EQ(spooler.default_printer(), std::nullopt);
    EXPECT_THROW(spooler.printers(), PrinterError);
    const auto requests = fake->requests();
    ASSERT_EQ(requests.size(), 5u);
    // Skips the two version bytes to reach the operation code.
    EXPECT_EQ(body_of(requests[2]).substr(2, 2), "\x40\x01");  // CUPS-Get-Default
}

}  // namespace
}  // namespace nt
