#include "tunnel/devices/escpos_status.h"

#include "tunnel/devices/spooler_words.h"

#include <algorithm>
#include <cstdio>

namespace nt {

// The bits are those of the ESC/POS real-time status transmission.
std::string status_requests() { return std::string("\x10\x04\x01\x10\x04\x02\x10\x04\x03\x10\x04\x04", 12); }

bool is_status_byte(unsigned char b) { return (b & 0x93) == 0x12; }

EscposStatus decode_status(const std::array<unsigned char, 4>& a) {
    EscposStatus s;
    s.drawer_signal = a[0] & 0x04;  // n = 1, printer
    s.online = !(a[0] & 0x08);
    s.cover_open = a[1] & 0x04;  // n = 2, offline cause
    s.paper_feed = a[1] & 0x08;
    s.error = (a[1] & 0x40) || (a[2] & 0x6c);  // n = 3: recoverable, cutter, unrecoverable, auto-recoverable
    s.cutter_error = a[2] & 0x08;
    s.paper_near_end = a[3] & 0x0c;  // n = 4, roll paper sensor
    s.paper_end = (a[3] & 0x60) || (a[1] & 0x20);  // or printing stopped by the paper's end
    return s;
}

PrinterFault fault_of(const EscposStatus& s) {
    if (s.paper_end) return PrinterFault::PaperEnd;
    if (s.cover_open) return PrinterFault::CoverOpen;
    if (s.error) return PrinterFault::Error;
    if (!s.online) return PrinterFault::Offline;
    return PrinterFault::None;
}

std::string fault_sentence(const std::string& printer, const EscposStatus& status) {
    switch (fault_of(status)) {
        case PrinterFault::PaperEnd: return printer + " is out of paper";
        case PrinterFault::CoverOpen: return printer + " has its cover open";
        case PrinterFault::Offline: return printer + " is offline";
        case PrinterFault::Error: return printer + " is in error" + (status.cutter_error ? " (its cutter)" : "");
        case PrinterFault::None: break;
    }
    return {};
}

std::string waiting_sentence(const std::string& printer, const EscposStatus& status,
                             const std::vector<std::string>& sale_codes) {
    return queue_words::held(fault_sentence(printer, status), sale_codes);
}

namespace {

std::string four_digits(int id) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", ((id % 10000) + 10000) % 10000);
    return digits;
}

}  // namespace

std::string process_id_request(int id) { return std::string("\x1d(H\x06\x00\x30\x30", 7) + four_digits(id); }

std::string process_id_answer(int id) { return "\x37\x22" + four_digits(id) + std::string(1, '\0'); }

void EscposAnswers::feed(const std::string& bytes) {
    pending_ += bytes;
    size_t at = 0;
    while (at < pending_.size()) {
        const auto first = static_cast<unsigned char>(pending_[at]);
        if (first == 0x37) {
            // 37h 22h, four digits, NUL; a stray 37h is dropped as soon as it cannot be one.
            const size_t have = std::min<size_t>(7, pending_.size() - at);
            bool answer = true;
            for (size_t i = 1; i < have && answer; ++i) {
                const char c = pending_[at + i];
                answer = i == 1 ? c == 0x22 : i == 6 ? c == '\0' : c >= '0' && c <= '9';
            }
            if (answer && have < 7) break;  // the rest is on its way
            if (answer) {
                ids_.push_back(pending_.substr(at, 7));
                at += 7;
                continue;
            }
        } else if (is_status_byte(first)) {
            statuses_.push_back(first);
        }
        ++at;
    }
    pending_.erase(0, at);
}

bool EscposAnswers::has_process_id(int id) const {
    return std::find(ids_.begin(), ids_.end(), process_id_answer(id)) != ids_.end();
}

std::array<unsigned char, 4> EscposAnswers::take_status() {
    std::array<unsigned char, 4> four{};
    std::copy_n(statuses_.begin(), 4, four.begin());
    statuses_.erase(statuses_.begin(), statuses_.begin() + 4);
    return four;
}

}  // namespace nt
