#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nt {

// What became of an acknowledged receipt. Kept and AtSpooler are in the
// journal's care (still to be printed or followed); the others are ended.
enum class ReceiptState { Kept, AtSpooler, Printed, GivenUp, Failed, Unconfirmed };

// The state's one word, as stored and as `journal --state=` takes it:
// "kept", "at-spooler", "printed", "given-up", "failed", "unconfirmed".
std::string_view state_word(ReceiptState state);
std::optional<ReceiptState> state_from_word(std::string_view word);
bool in_care(ReceiptState state);

// One acknowledged print request as the journal keeps it. Times are
// milliseconds since 1970 (UTC); a time not reached yet is empty.
struct JournalReceipt {
    int64_t id = 0;  // given by the journal, in the order receipts are kept
    std::string request_id;
    std::string kode;  // the sale's code
    std::string template_name;
    std::string printer;  // "" is the spooler's default printer
    std::string job_name;  // the job's name in the spooler's list
    std::string job;  // the bytes that go to the printer
    std::string drawer_kick;  // the drawer command's bytes, empty for none
    int64_t received_ms = 0;
    int64_t kept_ms = 0;
    std::optional<int64_t> sent_ms;  // handed to the spooler
    std::optional<int64_t> ended_ms;  // left the journal's care
    ReceiptState state = ReceiptState::Kept;
    std::string reason;  // in words, for the cashier and the integrator
    std::optional<int64_t> spooler_job_id;  // the spooler's own number for the job
    std::optional<int64_t> reprint_of;  // the original's id, for a receipt printed again
};

}  // namespace nt
