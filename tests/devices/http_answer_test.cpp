// Reading the scheduler's HTTP answers, fed in small pieces as a socket
// may deliver them.
#include "tunnel/devices/http_answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

// The bytes, `piece` at a time, then the peer's close.
HttpAnswer read_from(const std::string& bytes, size_t piece = 7, size_t limit = 1024) {
    size_t at = 0;
    // Each call gives the least of the piece, the reader's buffer and what is left, so 12 bytes at
    // 7 a piece come as 7, then 5, then 0 if the buffer has room. That 0 stands for the peer's
    // close. Since `at` never passes the end, the subtraction cannot wrap.
    const ReadSome source = [&](char* buffer, size_t size) {
        const size_t n = std::min({piece, size, bytes.size() - at});
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return n;
    };
    return read_http_answer(source, limit);
}

// The chunked case joins a chunk of 5 bytes and one of hexadecimal A, that is 10, into a body of
// 15; neither the extension nor the trailer may show up in it. The interim case expects 200, so
// the reader must pass over the 100 and its head.
TEST(HttpAnswer, BodiesByLengthInChunksAndToTheClose) {
    const struct {
        const char* what;
        std::string bytes;
        int status;
        std::string body;
    } cases[] = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\ncontent-length: 5\r\n\r\nhello", 200,
         "hello"},
        {"content length, later bytes left alone", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", 200, "he"},
        {"chunked, with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\nA\r\n, 12345678\r\n0\r\nX-T: 1\r\n\r\n",
         200, "hello, 12345678"},
        {"an interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 200,
         "ok"},
        {"no length: to the close", "HTTP/1.0 200 OK\nContent-Type: application/ipp\n\nall of it", 200, "all of it"},
        {"a refusal without body", "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n", 401, ""},
        {"a status line without reason", "HTTP/1.1 426\r\nContent-Length: 0\r\n\r\n", 426, ""},
    };
    for (const auto& c : cases) {
        // One byte a read splits every line end and chunk size between reads, while 4096 is more
        // than any answer here holds, so head and body can arrive together. The result must not
        // depend on where the reads fall.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
            const HttpAnswer answer = read_from(c.bytes, piece);
            EXPECT_EQ(answer.status, c.status) << c.what;
            EXPECT_EQ(answer.body, c.body) << c.what << ", " << piece << " bytes a read";
        }
    }
}

// Cut off by the scheduler (it stopped, say): a fault that passes. Not
// HTTP at all, or more than the station takes: an error.
TEST(HttpAnswer, ClosedMidAnswerPassesAndGarbageIsAnError) {
    // `passing` picks the exception expected: true for SpoolerUnavailable, false for a
    // PrinterError of another kind. The cases run with read_from's default limit of 1024, which
    // the body of 2000 bytes exceeds.
    const struct {
        const char* what;
        std::string bytes;
        bool passing;
    } cases[] = {
        {"nothing at all", "", true},
        {"mid status line", "HTTP/1.1 20", true},
        {"mid headers", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", true},
        {"mid body", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel", true},
        {"mid chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", true},
        {"before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false},
        {"a header without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false},
        {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false},
        {"a length over the limit", "HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n", false},
        {"a body to the close over the limit", "HTTP/1.1 200 OK\r\n\r\n" + std::string(2000, 'x'), false},
        {"a chunk over the limit", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\n", false},
        {"a chunk size that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false},
        {"a chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n", false},
        {"interim answers without end", [] {
             // Twenty heads of 25 bytes make 500, below the limit of 1024. A reader that skipped
             // them all would meet the close and report a passing fault, so the error expected
             // here means giving up before that.
             std::string bytes;
             for (int i = 0; i < 20; ++i) bytes += "HTTP/1.1 100 Continue\r\n\r\n";
             return bytes;
         }(), false},
        {"an endless header line", "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'x'), false},
    };
    for (const auto& c : cases) {
        try {
            read_from(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SpoolerUnavailable& e) {
            // This handler stands before the one for PrinterError, so a SpoolerUnavailable is
            // judged here even if it is a PrinterError too.
            EXPECT_TRUE(c.passing) << c.what << ": " << e.what();
        } catch (const PrinterError& e) {
            EXPECT_FALSE(c.passing) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace nt
