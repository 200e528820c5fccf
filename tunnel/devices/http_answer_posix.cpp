/*
 * Parses one HTTP/1.x answer out of a byte stream that arrives in pieces of unknown size. Input is
 * the sole user of the read callback and keeps bytes that came early, so body bytes that arrive
 * with the headers are not lost. read_http_answer takes status line and headers until a status of
 * 200 or more, then picks the body's framing in a fixed order: chunked, Content-Length, end of
 * connection. Helpers throw instead of returning an error, so code after a check can rely on it.
 */
#include "tunnel/devices/http_answer.h"

#include <cctype>
#include <string_view>

#include "tunnel/common/ascii_text.h"
#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

constexpr size_t kHeadLimit = 64 * 1024;  // status line and headers together

[[noreturn]] void not_http(const std::string& what) {
    throw PrinterError("The print spooler's answer is not understood (" + what + ")");
}

[[noreturn]] void too_long_answer() { not_http("the answer is too long"); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Buffered reads over the connection.
class Input {
public:
    explicit Input(const ReadSome& read_some) : read_some_(read_some) {}

    // One line without its CRLF (or bare LF); `limit` bounds its length.
    std::string line(size_t limit) {
        for (;;) {
            // The search starts over after each fill(), which moves the unread bytes to the front
            // and so changes at_.
            const size_t end = buffer_.find('\n', at_);
            if (end != std::string::npos) {
                std::string text = buffer_.substr(at_, end - at_);
                at_ = end + 1;
                if (!text.empty() && text.back() == '\r') text.pop_back();
                return text;
            }
            // Tested only while no line end has come, to stop the buffer from growing without end.
            // The header loop counts the finished lines again for its own limit.
            if (buffer_.size() - at_ > limit) not_http("a header line is too long");
            if (!fill()) cut_off();
        }
    }
    void exact(size_t n, std::string& out) {
        // With n = 0 this asks for nothing, so "Content-Length: 0" does not wait on the
        // connection. Bytes beyond n stay buffered for the next line().
        while (buffer_.size() - at_ < n) {
            if (!fill()) cut_off();
        }
        out.append(buffer_, at_, n);
        at_ += n;
    }
    void to_end(std::string& out, size_t limit) {
        for (;;) {
            // What is already buffered goes out first: the start of the body often arrives
            // together with the headers.
            out.append(buffer_, at_, std::string::npos);
            at_ = buffer_.size();
            if (out.size() > limit) too_long_answer();
            if (!fill()) return;
        }
    }

private:
    bool fill() {
        // Drops the consumed bytes before reading more, so a long body does not pile up in the
        // buffer.
        if (at_ > 0) {
            buffer_.erase(0, at_);
            at_ = 0;
        }
        char chunk[16 * 1024];
        const size_t n = read_some_(chunk, sizeof chunk);
        buffer_.append(chunk, n);
        return n > 0;
    }
    [[noreturn]] static void cut_off() {
        throw SpoolerUnavailable("the print spooler closed the connection before its answer was complete");
    }

    // A reference, so the callback must outlive this object; in read_http_answer it is the
    // caller's argument and does.
    const ReadSome& read_some_;
    std::string buffer_;
    // Start of the unread bytes. It stays at or below buffer_.size(), so the subtractions above
    // cannot wrap.
    size_t at_ = 0;
};

}  // namespace

HttpAnswer read_http_answer(const ReadSome& read_some, size_t body_limit) {
    Input in(read_some);
    HttpAnswer answer;
    bool chunked = false;
    bool has_length = false;
    size_t length = 0;
    int interim = 0;
    for (;;) {
        // The shortest line accepted has 12 characters, as "HTTP/1.1 200": a space at index 8,
        // digits at 9 to 11. The reason may be missing.
        std::string status = in.line(kHeadLimit);
        // "HTTP/1.1 200 OK"
        if (status.size() < 12 || status.rfind("HTTP/1.", 0) != 0 || status[8] != ' ' ||
            !std::isdigit(static_cast<unsigned char>(status[9])) || !std::isdigit(static_cast<unsigned char>(status[10])) ||
            !std::isdigit(static_cast<unsigned char>(status[11])) || (status.size() > 12 && status[12] != ' ')) {
            not_http("status line \"" + status.substr(0, 80) + "\"");
        }
        // The three digits were checked above, so stoi cannot throw.
        answer.status = std::stoi(status.substr(9, 3));
        answer.reason = status.size() > 13 ? status.substr(13) : "";
        size_t head = status.size();
        // Framing found in an interim answer must not apply to the real one.
        chunked = false;
        has_length = false;
        for (;;) {
            std::string header = in.line(kHeadLimit);
            // Adds the two bytes of the CRLF that line() took off.
            head += header.size() + 2;
            if (head > kHeadLimit) not_http("the headers are too long");
            if (header.empty()) break;
            const size_t colon = header.find(':');
            if (colon == std::string::npos) not_http("header \"" + header.substr(0, 80) + "\"");
            std::string_view field = std::string_view(header).substr(0, colon);
            std::string_view value = trimmed(std::string_view(header).substr(colon + 1));
            if (same_ignoring_case(field, "Transfer-Encoding")) {
                // The value is compared whole, so a list such as "gzip, chunked" is refused rather
                // than returned still compressed.
                chunked = same_ignoring_case(value, "chunked");
                if (!chunked && !same_ignoring_case(value, "identity")) not_http("transfer encoding " + std::string(value));
            } else if (same_ignoring_case(field, "Content-Length")) {
                // 18 digits stay below 10^18, which stoull can always hold.
                if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos) {
                    not_http("content length \"" + std::string(value.substr(0, 40)) + "\"");
                }
                length = std::stoull(std::string(value));
                has_length = true;
            }
        }
        if (answer.status >= 200) break;  // 1xx: an interim answer, the real one follows
        // Ten interim answers pass; the eleventh throws.
        if (++interim > 10) not_http("interim answers without end");
    }
    if (chunked) {
        for (;;) {
            std::string size_line = in.line(1024);
            // Cuts off a chunk extension: "1A;x=y" leaves "1A", 26 bytes. Without a semicolon find
            // gives npos and the whole line stays.
            std::string_view digits = trimmed(std::string_view(size_line).substr(0, size_line.find(';')));
            if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
                not_http("chunk size \"" + size_line.substr(0, 40) + "\"");
            }
            const size_t size = std::stoull(std::string(digits), nullptr, 16);
            if (size == 0) break;
            // The body never exceeds the limit here, so the subtraction cannot wrap, while adding
            // the sizes could. With a limit of 100 and 60 bytes held, a chunk of 40 fits and one
            // of 41 is refused.
            if (size > body_limit - answer.body.size()) too_long_answer();
            in.exact(size, answer.body);
            if (!in.line(2).empty()) not_http("no line end after a chunk");
        }
        // Trailer fields, up to the empty line.
        for (size_t trailer = 0; !in.line(kHeadLimit).empty();) {
            if (++trailer > 100) not_http("too many trailer fields");
        }
    } else if (has_length) {
        if (length > body_limit) too_long_answer();
        in.exact(length, answer.body);
    } else if (answer.status != 204 && answer.status != 304) {
        // Only the close marks the end here. 204 and 304 carry no body, so they are kept from
        // waiting for it.
        in.to_end(answer.body, body_limit);
    }
    return answer;
}

}  // namespace nt
