#include "tunnel/link/protocol/messages.h"

namespace nt {
namespace {

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        if (out.empty()) out = item;
        else out += ";" + item;
    }
    return out;
}

std::string_view trim_controls(std::string_view s) {
    auto is_trim = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && is_trim(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_trim(s.back())) s.remove_suffix(1);
    return s;
}

bool contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

}  // namespace

bool fits_login_list(std::string_view name) { return name.find_first_of(";#") == std::string_view::npos; }

std::string build_login_message(std::string_view station_id, const std::vector<std::string>& printers,
                                const std::vector<std::string>& templates) {
    return "LOGIN#" + std::string(station_id) + "#P#" + join(printers) + "#JN#" + join(templates);
}

LinkText classify_link_text(std::string_view text) {
    if (text == msg::kGreeting) return LinkText::Greeting;
    if (text == msg::kNoReconnect) return LinkText::NoReconnect;
    if (text == msg::kPong) return LinkText::Pong;
    return LinkText::ToInbox;
}

InboxText classify_inbox_text(std::string_view text) {
    const std::string_view s = trim_controls(text);
    // A request that starts with the print keyword is a print request even
    // when its document mentions the other keywords (a note saying
    // "KODE_OTO#..." must not swallow a receipt).
    if (s.starts_with(msg::kPrint)) return InboxText::PrintRequest;
    if (contains(s, msg::kPairing)) return InboxText::Pairing;
    if (s == msg::kExitOk) return InboxText::Exit;
    if (contains(s, msg::kLinked)) return InboxText::Linked;
    if (contains(s, msg::kPrint)) return InboxText::PrintRequest;
    return InboxText::Ignored;
}

std::string extract_field(std::string_view text) {
    size_t p = text.find('#');
    return p == std::string_view::npos ? std::string() : std::string(text.substr(p + 1));
}

std::string extract_request_id(std::string_view text) {
    if (!text.starts_with(msg::kPrint)) return "";
    text.remove_prefix(msg::kPrint.size());
    const size_t end = text.find(msg::kDocumentMarker);
    return end == std::string_view::npos ? "" : std::string(text.substr(0, end));
}

std::string extract_print_document(std::string_view text) {
    size_t q = text.find(msg::kDocumentMarker);
    if (q == std::string_view::npos) return text.size() > 4 ? std::string(text.substr(4)) : std::string();
    return std::string(text.substr(q + msg::kDocumentMarker.size()));
}

}  // namespace nt
