#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace nt {

// A receipt printer's own word on itself: the four ESC/POS real-time
// status answers (DLE EOT 1 to 4) read together.
struct EscposStatus {
    bool online = true;
    // The drawer connector's pin 3 is high; which level means an open drawer
    // is the drawer's switch's business.
    bool drawer_signal = false;
    bool cover_open = false;
    bool paper_feed = false;  // paper being fed by the feed button
    bool error = false;       // any error, the cutter's included
    bool cutter_error = false;
    bool paper_near_end = false;
    bool paper_end = false;
    bool operator==(const EscposStatus&) const = default;
};

// Why a printer cannot take a receipt now; None when it can.
enum class PrinterFault { None, PaperEnd, CoverOpen, Offline, Error };

// DLE EOT 1, 2, 3 and 4, in that order: each answered by one byte.
std::string status_requests();
// Whether `b` can be a real-time status answer (bits 1 and 4 set, 0 and 7
// clear); no byte of a process-ID answer can.
bool is_status_byte(unsigned char b);
// The answers to status_requests(), in their order.
EscposStatus decode_status(const std::array<unsigned char, 4>& answers);

// The fault that holds receipts, the worst first: paper end, cover open,
// offline, error. Paper near its end prints on.
PrinterFault fault_of(const EscposStatus& status);
// "KASIR1 is out of paper", "KASIR1 has its cover open", "KASIR1 is
// offline", "KASIR1 is in error" (with the cutter named when it is that);
// "" for None.
std::string fault_sentence(const std::string& printer, const EscposStatus& status);
// The fault with the sales whose receipts it holds: "KASIR1 is out of
// paper: 2 receipts wait (S-0001, S-0002)"; a receipt without a sale code
// counts without being named.
std::string waiting_sentence(const std::string& printer, const EscposStatus& status,
                             const std::vector<std::string>& sale_codes);

// GS ( H with function 48: the printer answers with `id` (0 to 9999, four
// digits) once the data before it has printed.
std::string process_id_request(int id);
// That answer: 37h 22h, the four digits, NUL.
std::string process_id_answer(int id);

// What a printer sends back, sorted as it comes: status bytes and
// process-ID answers can be told apart by their bits, whatever their order
// and however they are cut into reads; other bytes are dropped.
class EscposAnswers {
public:
    void feed(const std::string& bytes);
    bool has_process_id(int id) const;
    // Status bytes received and not yet taken.
    size_t statuses() const { return statuses_.size(); }
    // The first four, once there are four.
    std::array<unsigned char, 4> take_status();
    void forget_statuses() { statuses_.clear(); }

private:
    std::string pending_;
    std::vector<unsigned char> statuses_;
    std::vector<std::string> ids_;
};

}  // namespace nt
