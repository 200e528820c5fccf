#include "tunnel/link/transport/ws_handshake.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "tunnel/common/ascii_text.h"
#include "tunnel/crypto/crypto.h"

namespace nt {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Whether a comma-separated header value (a proxy may send "keep-alive,
// Upgrade") holds `token`, in any case.
bool has_token(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        if (same_ignoring_case(trim(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

std::string_view without_padding(std::string_view s) {
    while (!s.empty() && s.back() == '=') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string make_ws_key() {
    return base64(random_bytes(16));
}

std::string ws_accept_for(std::string_view key) {
    const std::string input = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    return base64(sha1(input));
}

std::string build_handshake_request(const WsEndpoint& endpoint, std::string_view key) {
    const bool ipv6 = endpoint.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + endpoint.host + "]" : endpoint.host;
    return "GET " + endpoint.path + " HTTP/1.1\r\n" + "Host: " + host + ":" + std::to_string(endpoint.port) +
           "\r\n" + "Connection: Upgrade\r\n" + "Upgrade: websocket\r\n" + "Sec-WebSocket-Key: " + std::string(key) +
           "\r\n" + "Sec-WebSocket-Version: 13\r\n" + "\r\n";
}

HandshakeVerdict judge_handshake_answer(std::string_view head, std::string_view key) {
    HandshakeVerdict verdict;
    std::optional<std::string_view> upgrade, accept;
    // The request asks for no extension and no subprotocol, so an answer
    // that names one speaks a protocol this client does not.
    std::string unasked;
    bool connection_upgrade = false;  // over every Connection line: one field, split or not
    bool first = true;
    std::string status_line;
    while (!head.empty()) {
        const size_t end = head.find('\n');
        std::string_view line = head.substr(0, end);
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            status_line = std::string(line);
            first = false;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (same_ignoring_case(name, "Connection")) connection_upgrade = connection_upgrade || has_token(value, "upgrade");
        else if (same_ignoring_case(name, "Upgrade")) upgrade = value;
        else if (same_ignoring_case(name, "Sec-WebSocket-Accept")) accept = value;
        else if ((same_ignoring_case(name, "Sec-WebSocket-Extensions") ||
                  same_ignoring_case(name, "Sec-WebSocket-Protocol")) &&
                 !value.empty() && unasked.empty())
            unasked = std::string(name) + " \"" + std::string(value.substr(0, 80)) + "\" that was not asked for";
        else if (same_ignoring_case(name, "Content-Length")) {
            size_t n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec == std::errc() && p == value.data() + value.size()) verdict.content_length = n;
        }
    }
    const std::string_view status = status_line;
    if (!status.starts_with("HTTP/1.1 ")) {
        verdict.reason = "not an HTTP/1.1 answer: " + status_line;
    } else if (status.substr(9, 3) != "101" || (status.size() > 12 && status[12] != ' ')) {
        verdict.reason = "server answered " + std::string(status.substr(9)) + " instead of 101";
    } else if (!connection_upgrade) {
        verdict.reason = "Connection header does not hold \"upgrade\"";
    } else if (!upgrade || !same_ignoring_case(*upgrade, "websocket")) {
        verdict.reason = "Upgrade header is not \"websocket\"";
    } else if (!accept || without_padding(*accept) != without_padding(ws_accept_for(key))) {
        verdict.reason = "Sec-WebSocket-Accept does not match the key";
    } else if (!unasked.empty()) {
        verdict.reason = unasked;
    } else {
        verdict.accepted = true;
    }
    return verdict;
}

}  // namespace nt
