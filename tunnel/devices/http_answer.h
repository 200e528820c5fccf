#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace nt {

struct HttpAnswer {
    int status = 0;
    std::string reason;
    std::string body;
};

// Fills up to `size` bytes of `buffer` from the connection and says how many;
// 0 when the peer has closed it. Throws on a failed or timed-out read.
using ReadSome = std::function<size_t(char* buffer, size_t size)>;

// Reads one HTTP/1.x answer: the status line, the headers, and a body sized
// by Content-Length, sent in chunks, or running to the end of the
// connection. Interim 1xx answers are skipped. An answer cut off by a
// closed connection throws SpoolerUnavailable; one that is not HTTP or
// whose body exceeds `body_limit` throws PrinterError.
HttpAnswer read_http_answer(const ReadSome& read_some, size_t body_limit);

}  // namespace nt
