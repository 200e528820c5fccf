/*
 * Turns a queued print job into file content and back. The content is a fixed first line, "key:
 * value" headers, an empty line and then the job's raw bytes. Decoding checks the first line, the
 * numeric headers and the byte count, and throws SpoolFileError when one does not fit, so a file
 * cut short is not taken for a whole job.
 */
#include "tunnel/devices/spool_file.h"

#include <charconv>

namespace nt {
namespace {

constexpr std::string_view kMagic = "norvane-tunnel spool 1";

// A line break would end the header early and '%' starts an escape, so these are written as '%'
// and two hex digits: "50%" and a newline become "50%25%0A".
std::string escaped(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (c == '%' || c == '\r' || c == '\n') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string unescaped(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        // Both digits must lie inside the value, so "%4" at its end is refused; a bad first digit
        // skips the look at the second.
        const int high = i + 2 < value.size() ? hex_digit(value[i + 1]) : -1;
        const int low = high >= 0 ? hex_digit(value[i + 2]) : -1;
        if (low < 0) throw SpoolFileError("a header value has a broken %-escape");
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

template <typename Number>
Number number(std::string_view key, std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12x" gives 12 without an error, and
    // only the check of `end` refuses it.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw SpoolFileError("the header \"" + std::string(key) + "\" is not a number");
    return value;
}

}  // namespace

std::string encode_spool_file(const SpooledJob& job) {
    std::string out(kMagic);
    out += "\nprinter: " + escaped(job.printer);
    out += "\nkode: " + escaped(job.kode);
    out += "\ntime: " + std::to_string(job.time_ms);
    out += "\nsequence: " + std::to_string(job.sequence);
    out += "\njob-name: " + escaped(job.job_name);
    out += "\nlength: " + std::to_string(job.bytes.size());
    out += "\n\n";
    out += job.bytes;
    return out;
}

SpooledJob decode_spool_file(std::string_view content) {
    auto next_line = [&content]() -> std::string_view {
        const size_t end = content.find('\n');
        if (end == std::string_view::npos) throw SpoolFileError("the file ends inside its header");
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end + 1);
        return line;
    };
    if (next_line() != kMagic) throw SpoolFileError("the file is not a spooled print job");
    SpooledJob job;
    bool have_time = false, have_sequence = false, have_length = false;
    size_t length = 0;
    // next_line() also shortens `content`, so once the empty line ends the loop, `content` is just
    // the job's bytes, which may hold newlines of their own.
    for (std::string_view line = next_line(); !line.empty(); line = next_line()) {
        const size_t colon = line.find(": ");
        if (colon == std::string_view::npos) throw SpoolFileError("a header line has no \": \"");
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 2);
        if (key == "printer") job.printer = unescaped(value);
        else if (key == "kode") job.kode = unescaped(value);
        else if (key == "job-name") job.job_name = unescaped(value);
        else if (key == "time") job.time_ms = number<int64_t>(key, value), have_time = true;
        else if (key == "sequence") job.sequence = number<uint64_t>(key, value), have_sequence = true;
        else if (key == "length") length = number<size_t>(key, value), have_length = true;
        // Headers a later version adds are passed over.
    }
    // The text headers may be absent and leave their fields as SpooledJob sets them.
    if (!have_time || !have_sequence || !have_length) throw SpoolFileError("the header lacks time, sequence or length");
    if (content.size() != length)
        throw SpoolFileError("the job holds " + std::to_string(content.size()) + " bytes, not " +
                             std::to_string(length));
    job.bytes = std::string(content);
    return job;
}

}  // namespace nt
